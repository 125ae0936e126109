// The game's only door to the outside world: window, drawing, text, sound,
// input, time, file loading and process exit. Nothing outside src/platform
// includes SDL. Two implementations sit behind this header: the SDL one
// (platform_sdl_*.cpp) for the game and the scripted one
// (platform_script*.cpp) for the tests (see script_platform.h for the extra
// controls the scripted one offers).
//
// Handles are plain ints; -1 is invalid. Drawing or playing an invalid or
// still-loading handle does nothing.
//
// ---- a screen's pass ----------------------------------------------------------
// Every screen draws on one screen that the window does not show (the back
// screen) and shows what it drew with FlipScreen: a screen reads top to
// bottom as draw, flip, wait. The window keeps showing the picture of the
// last flip until the next one, and is repainted from it when the window
// system asks.
//
// FlipScreen waits for the next frame tick (the display's rate) and shows
// the picture then. The back screen keeps its pixels, so a step may draw
// over the picture it showed last (an answer under the call) and flip again;
// a frame that begins with ClearScreen, or with an opaque picture over the
// whole screen, is drawn afresh. A fresh frame made of the same draws as the
// one on show puts nothing new on the window: it keeps the beat, and once
// the picture has stood still for a second the flip sleeps until an event
// comes (input, the window, a finished file), so a screen may draw all of
// itself on every pass and still cost nothing while it waits.
//
// PumpMessages reads the window system's events; when the pass read input
// since the last one, it first sleeps until the next tick, so a loop that
// waits for a press does not spin. A loop that only computes and pumps is
// not slowed.
//
// The tap latch. A press of a key or button that begins and ends between two
// passes still reads as down, once, at the next IsKeyDown or GetMouseButtons,
// unless no pass reads it within 150 ms (a click made during a long wait does
// not act on the next screen). A press once read is let go at the next
// PumpMessages. Besides, every press is kept for TakePress (below). The
// scripted platform keeps taps for TakePress only.
#pragma once

#include <cstdarg>

// ---- keys, sound modes -------------------------------------------------------
// Keys the game reads. KeyDigit0 + d is the digit d, on the main row or the
// keypad; KeyReturn is either Enter key (not while Alt is held); KeyControl
// is either Ctrl key.
enum {
    KeyEscape = 1,
    KeySpace = 2,
    KeyReturn = 3,
    KeyBackspace = 4,
    KeyControl = 5,
    KeyH = 6,
    KeyS = 7,
    KeyC = 8,
    KeyL = 9,
    KeyDigit0 = 10,  // .. KeyDigit0 + 9
    KeyR = 20,
    KeyV = 21,
    KeyLeft = 22,  // the arrow keys and the page keys turn the records' pages
    KeyRight = 23,
    KeyPageUp = 24,
    KeyPageDown = 25,
    KeyCount,  // every key runs from KeyEscape to KeyCount - 1
};
enum { PlayAndWait = 0, PlayInBackground = 1, PlayLooped = 3 };
enum { MouseLeft = 1, MouseRight = 2 };
enum { BlendNone = 0, BlendAlpha = 1 };

typedef unsigned int Colour;  // 0x00RRGGBB

// ---- start and end ----------------------------------------------------------
void SetWindowedMode(int windowed);
// Starts the background loaders ahead of the window: pictures asked for in
// the background then decode while StartPlatform makes it. Sounds wait for
// StartPlatform, which opens the sound device. (StartPlatform starts them
// too, when this was not called.)
void StartLoading();
int StartPlatform();  // 0 ok, -1 failure
void EndPlatform();
void SetWindowTitle(const char* utf8Title);
void SetLogOutput(int on);
void SetCursorVisible(int visible);

// Ends the process with the given status. Does not return.
[[noreturn]] void ExitProgram(int status);
// A message the player must read, in a box on the desktop, waiting for OK:
// shown only where nobody reads stderr, as when the game was started from a
// menu, a shortcut or a double click (stderr is not a terminal), and not
// while KELDRUM_NO_MESSAGE_BOX is set (the tests, which start the game with
// stderr in a file). Where no desktop answers, nothing shows. Usable before
// StartPlatform and after it failed.
void ShowMessageBox(const char* utf8Title, const char* utf8Text);

// ---- drawing ----------------------------------------------------------------
void FlipScreen();   // shows the back screen at the next tick (above)
void ClearScreen();  // fills the back screen black
Colour MakeColor(int r, int g, int b);
void DrawImage(int x, int y, int image, int transparent);
void SetBlendMode(int mode, int value);  // mode 1: opacity value/255

// Text is UTF-8, one line per call (a line feed is drawn as a character).
void DrawTextAt(int x, int y, const char* text, Colour colour);
void DrawTextFormatAt(int x, int y, Colour colour, const char* format, ...) __attribute__((format(printf, 4, 5)));
int MakeFont(int size, int thickness);  // -> font handle
void DrawTextWithFont(int x, int y, const char* text, Colour colour, int font);
// Draws a line of text into a picture's own pixels, as DrawTextWithFont
// would draw it on the screen at (x, y) over the picture drawn at (0, 0):
// every later draw of the picture shows it, at no further cost (the credits
// roll writes its lines on its tall picture once). Such a picture is kept
// as it is until RestoreImage. 0 when written; -1 for a picture or font that
// cannot be drawn (invalid, or still loading).
int DrawTextOnImage(int image, int x, int y, const char* text, Colour colour, int font);
// Gives a picture that texts were written into back as its file has it.
void RestoreImage(int image);

// ---- loading ----------------------------------------------------------------
void SetAsyncLoading(int on);
int IsLoading(int handle);            // 1 loading, 0 ready, -1 invalid
// 1 where files come slowly enough to be waited for (over the network, in
// the browser): the loading screens then say how much of their batch is in.
int LoadingIsSlow();
int LoadImageFile(const char* path);  // paths relative to the working directory
int LoadSoundFile(const char* path);
// Points a picture's handle at another file (the same picture in another
// language): all the handle held goes, and the file is read at once,
// decoded at its first draw while SetDeferredDecoding is on (else now). The
// handle stays the picture's; 0, or -1 when the file cannot be loaded (the
// handle is then invalid).
int ReplaceImageFile(int image, const char* path);
// While on, pictures loaded (in the background or at once) are only read
// and checked; each is decoded when PrepareImages hands it to the loaders or
// at its first draw, and only once. IsLoading counts them ready once read.
// For pictures that are not on screen as soon as they are loaded.
void SetDeferredDecoding(int on);
// Pictures a coming screen draws: deferred ones are decoded on the loader
// threads, and those already decoded count as just drawn. What is decoded
// is held to a budget, the pictures drawn (or handed over) longest ago
// going first, and what stays unseen a while goes too; each is decoded
// again at its next draw. Handles stay valid throughout.
void PrepareImages(const int* images, int count);
// Gets a MIDI file ready on the loader threads, so that PlayMusicFile of the
// same path starts it at once.
void PrepareMusicFile(const char* path);
// Size of a loaded image; 0 and -1 for an invalid or still-loading one.
int GetImageSize(int image, int* width, int* height);

// ---- sound ------------------------------------------------------------------
void PlaySoundHandle(int sound, int mode, int fromStart);
void StopSound(int sound);
void PlayMusicFile(const char* path, int mode);  // MIDI, replaces the music playing

// ---- input and time ---------------------------------------------------------
int PumpMessages();                     // 0, or -1 once the window has been closed
int GetMouseButtons();                  // bit 0 left, bit 1 right
void GetMousePosition(int* x, int* y);  // in the 640 x 480 game pixels
int IsKeyDown(int key);
// Presses. Every press of a key above (Ctrl aside) or of the left mouse
// button is kept, in the order made, until the game takes or drops it, so a
// press that begins and ends between two reads still counts, and counts
// once. The oldest are let go beyond PressesKept. KeyLeftButton stands for
// the left button here.
enum { KeyLeftButton = 30, PressesKept = 64 };
// Takes the oldest kept press of one of the `count` keys: gives its key, or
// -1 when there is none. A press taken while its key or button is still
// down has been acted on: IsKeyDown and GetMouseButtons read it as up until
// it is let go, so it never acts again.
int TakePress(const int* keys, int count);
// Lets go of the kept presses of the `count` keys (every press when keys is
// null): presses made before a screen was shown are not for it.
void DropPresses(const int* keys, int count);
void WaitMs(int ms);
void WaitAnyInput();

// ---- the gamepad -------------------------------------------------------------
// Any pad SDL's game-controller API knows, plugged in or out at any time.
// Its buttons are keys: B Escape, Start the space bar, Y V, X L, the
// shoulders PageUp and PageDown, Back (held) Ctrl; A is the left button.
// The D-pad or the left stick moves a focus over the rectangles the frame
// on show hit-tested (handed over with AddPadTarget as it was drawn; those
// tested after the last frame shown, before a first draw that covers the
// whole screen, were the screen before's), to the nearest one in that
// direction. Once the pad was used, GetMousePosition gives the middle of
// the focus (off the screen on a frame with no targets) and a ring shows
// round it over the picture, until the mouse moves.
void AddPadTarget(int x, int y, int width, int height);
// 1 when the pad, rather than the mouse or the keys, was used last: the key
// hints on the screen name its buttons.
int LastInputWasPad();
int RandomUpTo(int n);           // 0..n inclusive, the platform's own generator
long long CurrentTimeSeconds();  // whole-second wall clock (seeds srand)

// ---- the player's window and sound choices -----------------------------------
// F11 and Alt+Enter switch between the window and full screen (letterboxed),
// M mutes and unmutes every sound. The platform acts on these keys itself,
// wherever the game is waiting; they are not game input (WaitAnyInput does
// not end on them). After every such switch the listener, if set, is called
// so the game can remember the choice.
int IsFullscreen();
void SetMuted(int muted);
int IsMuted();
void SetChoiceListener(void (*listener)());
// The window's icon, from a PNG file; a missing file leaves the default.
void SetWindowIcon(const char* pngPath);

// ---- the desktop's clipboard ---------------------------------------------------
// Puts UTF-8 text on the clipboard for the player to paste elsewhere.
// 0 when it is there, -1 when the desktop did not take it.
int SetClipboardText(const char* utf8Text);

// ---- the program's folder and the player's (Windows) ---------------------------
// The folder the running program is in, and the folder the system keeps for
// the game's files of the player (on Windows the application-data folder,
// %APPDATA%\Keldrum, made if missing), each ending with a separator; "" when
// unknown. The game asks for them on Windows only; the scripted platform
// gives "".
const char* ProgramFolder();
const char* UserFilesFolder();
