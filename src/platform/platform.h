// The game's only door to the outside world: window, drawing, text, sound,
// input, time, file loading and process exit. Nothing outside src/platform
// includes SDL. Two implementations sit behind this header: platform_sdl.cpp
// for the game and platform_script.cpp for the tests (see
// script_platform.h for the extra controls the scripted one offers).
//
// Handles are plain ints; -1 is invalid. Drawing or playing an invalid or
// still-loading handle does nothing.
//
// ---- a screen's pass ----------------------------------------------------------
// A screen is a loop of passes: each pass draws its frame, reads input and
// calls PumpMessages (or FlipScreen, for a frame drawn on the back screen).
//
// When a frame is presented. The window shows the front screen. What is drawn
// on it reaches the window at the next PumpMessages, wait or FlipScreen that
// falls on a frame tick (the display's rate), at most once a tick and only
// when the picture changed. FlipScreen puts the back screen's picture on the
// front and shows it at the next tick; the back screen keeps its pixels.
// PumpMessages sleeps until the next tick only when the pass drew on the
// front screen or read input since the last one: a loop that only computes
// and pumps is not slowed. A frame that begins with ClearScreen (or an
// opaque picture over the whole screen) and draws what the screen already
// holds costs no drawing, so a screen may redraw all of it on every pass.
//
// The tap latch. A press of a key or button that begins and ends between two
// passes still reads as down, once, at the next IsKeyDown or GetMouseButtons,
// unless no pass reads it within 150 ms (a click made during a long wait does
// not act on the next screen). A press once read is let go at the next
// PumpMessages. Besides, every press is kept for TakePress (below). The
// scripted platform keeps taps for TakePress only.
//
// The restore after a bare clear. A ClearScreen of the front screen with
// nothing drawn after it is the start of the next picture, not a picture: the
// window keeps showing the one before until something is drawn, or until the
// clear has stood for 250 ms as a black screen meant as such.
// SelectShownScreen puts the picture before such a clear back on the front
// screen, so that an overlay drawn next (the pause) lies over what the player
// was looking at.
#pragma once

#include <cstdarg>

// ---- draw targets, keys, sound modes ---------------------------------------
enum { FrontScreen = 0, BackScreen = 1 };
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
};
enum { PlayAndWait = 0, PlayInBackground = 1, PlayLooped = 3 };
enum { MouseLeft = 1, MouseRight = 2 };
enum { BlendNone = 0, BlendAlpha = 1 };

typedef unsigned int Colour;  // 0x00RRGGBB

// ---- start and end ----------------------------------------------------------
// Called first thing in main, before anything else. The platform may start
// the game's own program again for a piece of work best done in a process
// of its own (the SDL one renders the jingles so); such a start carries a
// command line of the platform's, which this call answers: it does the work
// and gives the exit status. For any other command line it gives -1, and
// the program goes on as usual.
int RunPlatformWork(int argc, const char* const* argv);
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

// ---- drawing ----------------------------------------------------------------
void SetDrawTarget(int screen);  // FrontScreen / BackScreen
int GetDrawTarget();
// Selects the front screen as the window shows it, without first showing the
// back screen's picture; puts back the picture before a bare clear (above).
void SelectShownScreen();
void FlipScreen();               // shows the back screen at the next tick (above)
void ClearScreen();              // fills the current target black
Colour MakeColor(int r, int g, int b);
void DrawImage(int x, int y, int image, int transparent);
void SetBlendMode(int mode, int value);  // mode 1: opacity value/255

// Text is UTF-8, one line per call (a line feed is drawn as a character).
void DrawTextAt(int x, int y, const char* text, Colour colour);
void DrawTextFormatAt(int x, int y, Colour colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int MakeFont(int size, int thickness);  // -> font handle
void DrawTextWithFont(int x, int y, const char* text, Colour colour, int font);

// ---- loading ----------------------------------------------------------------
void SetAsyncLoading(int on);
int IsLoading(int handle);  // 1 loading, 0 ready, -1 invalid
int LoadImageFile(const char* path);  // paths relative to the working directory
int LoadSoundFile(const char* path);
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
int PumpMessages();  // 0, or -1 once the window has been closed
int GetMouseButtons();  // bit 0 left, bit 1 right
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
int RandomUpTo(int n);  // 0..n inclusive, the platform's own generator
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
