// State shared by the SDL implementation of platform.h (platform_sdl*.cpp).
// Nothing outside src/platform includes this file.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_rules.h"
#include "platform/platform_sdl_probe.h"

enum { GameWidth = 640, GameHeight = 480 };

typedef std::chrono::steady_clock SdlClock;

// ---- the keys and buttons the game reads ------------------------------------
// One row for each key of platform.h and each mouse button the game reads.
// A row's index is its latch, where a press waits until the game has read it
// (the tap latch of platform.h) and from which it is kept for TakePress as
// the row's key. Digits go by their place on the keyboard (main row and
// keypad), letters by what the layout prints on them.
struct SdlInputRow {
    int key = 0;          // of platform.h, KeyLeftButton for the left button; 0: never kept
    bool latched = true;  // false: down only while held (Ctrl, held to hurry the game on)
    Uint8 button = 0;     // SDL_BUTTON_LEFT / SDL_BUTTON_RIGHT for a mouse button
    SDL_Scancode places[2] = {};
    SDL_Keycode letter = SDLK_UNKNOWN;
};

inline constexpr SdlInputRow kSdlInputRows[] = {
    {.key = KeyLeftButton, .button = SDL_BUTTON_LEFT},
    {.button = SDL_BUTTON_RIGHT},
    {.key = KeyEscape, .places = {SDL_SCANCODE_ESCAPE}},
    {.key = KeySpace, .places = {SDL_SCANCODE_SPACE}},
    {.key = KeyReturn, .places = {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}},
    {.key = KeyBackspace, .places = {SDL_SCANCODE_BACKSPACE}},
    {.key = KeyControl, .latched = false, .places = {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}},
    {.key = KeyH, .letter = SDLK_h},
    {.key = KeyS, .letter = SDLK_s},
    {.key = KeyC, .letter = SDLK_c},
    {.key = KeyL, .letter = SDLK_l},
    {.key = KeyR, .letter = SDLK_r},
    {.key = KeyV, .letter = SDLK_v},
    {.key = KeyLeft, .places = {SDL_SCANCODE_LEFT}},
    {.key = KeyRight, .places = {SDL_SCANCODE_RIGHT}},
    {.key = KeyPageUp, .places = {SDL_SCANCODE_PAGEUP}},
    {.key = KeyPageDown, .places = {SDL_SCANCODE_PAGEDOWN}},
    {.key = KeyDigit0 + 0, .places = {SDL_SCANCODE_0, SDL_SCANCODE_KP_0}},
    {.key = KeyDigit0 + 1, .places = {SDL_SCANCODE_1, SDL_SCANCODE_KP_1}},
    {.key = KeyDigit0 + 2, .places = {SDL_SCANCODE_2, SDL_SCANCODE_KP_2}},
    {.key = KeyDigit0 + 3, .places = {SDL_SCANCODE_3, SDL_SCANCODE_KP_3}},
    {.key = KeyDigit0 + 4, .places = {SDL_SCANCODE_4, SDL_SCANCODE_KP_4}},
    {.key = KeyDigit0 + 5, .places = {SDL_SCANCODE_5, SDL_SCANCODE_KP_5}},
    {.key = KeyDigit0 + 6, .places = {SDL_SCANCODE_6, SDL_SCANCODE_KP_6}},
    {.key = KeyDigit0 + 7, .places = {SDL_SCANCODE_7, SDL_SCANCODE_KP_7}},
    {.key = KeyDigit0 + 8, .places = {SDL_SCANCODE_8, SDL_SCANCODE_KP_8}},
    {.key = KeyDigit0 + 9, .places = {SDL_SCANCODE_9, SDL_SCANCODE_KP_9}},
};
enum { LatchCount = sizeof kSdlInputRows / sizeof kSdlInputRows[0] };

// The row of a key of platform.h, or of an SDL mouse button; -1 for none.
constexpr int SdlRowOfKey(int key)
{
    for (int i = 0; i < LatchCount; ++i) {
        if (kSdlInputRows[i].button == 0 && kSdlInputRows[i].key == key) return i;
    }
    return -1;
}
constexpr int SdlRowOfButton(int button)
{
    for (int i = 0; i < LatchCount; ++i) {
        if (kSdlInputRows[i].button != 0 && kSdlInputRows[i].button == button) return i;
    }
    return -1;
}

// ---- window, screens, pacing ------------------------------------------------
struct SdlLatch {
    bool down = false;  // pressed, and not yet read and pumped past
    bool seen = false;  // read by the game since the press
    SdlClock::time_point at;
};

// Every field is read and written on the game's thread only, unless its
// comment says otherwise. Each group names the file that writes it;
// StartPlatform and EndPlatform (platform_sdl_window.cpp) reset them all.
struct SdlVideo {
    // The window (platform_sdl_window.cpp; windowed also by the full-screen key).
    bool started = false;
    bool windowed = true;
    bool cursorVisible = true;
    std::string title = "Keldrum";
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The back screen: every draw goes there, and the window is painted from
    // it at each flip (and, between flips, at a repaint the window asks for).
    SDL_Texture* screen = nullptr;
    bool vsync = false;
    std::FILE* presentLog = nullptr;  // KELDRUM_PRESENT_LOG: one line per present, for tools/bench
    // Pushed by the loaders when a file is done: read on the loader threads,
    // which start before the window is made, so set once SDL is up while
    // they may already run; 0 until then (no wake is needed before the game
    // waits on a screen).
    std::atomic<Uint32> wakeEvent{0};

    // The window's state (platform_sdl_input.cpp, from SDL's events).
    bool closed = false;    // the window has been closed; stays so (also the X11 guard)
    bool hadFocus = false;  // focus seen at least once
    bool focused = false;
    // What the window needs (set by the flips and the input, cleared by the pacing).
    bool flipDue = true;    // a flip changed the picture: the window is to be painted
    bool exposed = true;    // window needs a repaint (expose, resize)
    bool activity = false;  // read input since the last pump

    // Pacing (platform_sdl_pacing.cpp).
    SdlClock::duration framePeriod = std::chrono::microseconds(16667);  // set at start
    SdlClock::time_point pumpTick;                                      // last paced wake-up of PumpMessages
    SdlClock::time_point lastPresent;                                   // last time the window was presented
    SdlClock::time_point lastPoll;                                      // last time SDL's queue was read
    bool flipping = false;                                              // inside FlipScreen (for the present log)
    SdlClock::time_point lastChange;  // last new picture shown, or end of a timed wait
    SdlClock::time_point wokeAt;      // end of the last sleep on a still screen

    // Input (platform_sdl_input.cpp). Presses kept until the game has read
    // them once, so a click or tap that begins and ends between two reads is
    // still seen.
    SdlLatch latches[LatchCount];
    KeptPresses presses;       // counts the right button's too: the pacing watches the count
    bool pressSeen = false;    // any key / button / pad press (WaitAnyInput)
    bool padsStarted = false;  // SDL's joystick part started (after the first present)

    // Drawing (platform_sdl_draw.cpp).
    int blend = 255;  // opacity of image and text draws
};
extern SdlVideo g_video;

// ---- handles ----------------------------------------------------------------
enum SdlResourceKind { ResourceImage, ResourceSound, ResourceFont, ResourceMidi };
enum SdlResourceState {
    ResourceLoading,  // queued or decoding on a worker
    ResourceDecoded,  // surface ready, texture not made yet (images)
    ResourceReady,
    ResourceInvalid,
};

struct SdlResource {
    SdlResourceKind kind = ResourceImage;
    SdlResourceState state = ResourceInvalid;
    std::string path;
    // images
    SDL_Surface* surface = nullptr;        // decoded, waiting for its texture
    SDL_Surface* opaqueSurface = nullptr;  // alpha forced to 255 (see below)
    SDL_Texture* texture = nullptr;
    SDL_Texture* opaqueTexture = nullptr;  // only for images with see-through pixels
    bool seeThrough = false;               // some pixel has alpha below 255
    bool writable = false;  // texts are written into it (kept until released): its texture can be drawn on
    int width = 0, height = 0;
    bool deferred = false;           // held compressed in fileBytes until first needed
    SdlClock::time_point lastDrawn;  // last draw (or when it was decoded or made a texture)
    bool decoding = false;           // a thread is decoding the held file now
    // the file as read, for deferred pictures
    Uint8* fileBytes = nullptr;
    size_t fileSize = 0;
    // sounds: short ones decoded (chunk), long ones streamed from their file
    // as they play; MIDI files as renderings, on disk (renderedFile, read
    // when played) or else in chunk
    Mix_Chunk* chunk = nullptr;  // null for a silent sound (no audio device)
    bool streamed = false;
    std::string renderedFile;
    // fonts
    TTF_Font* font = nullptr;
    TTF_Font* latinFont = nullptr;  // its face for Latin-only lines
};

struct SdlLoadJob {
    int handle;
    SdlResourceKind kind;
    std::string path;
    bool deferred;  // images: read the file only / decode the held file
};

// The handles and the loaders (platform_sdl_load.cpp). The game's thread
// and the two loader threads share it.
struct SdlResources {
    // Guards items, jobs and busy, on every thread. A record's textures are
    // made and destroyed on the game's thread only.
    std::mutex mutex;
    std::condition_variable wake;  // a job was queued, or the loaders stop
    std::condition_variable done;  // a loader finished a job
    std::vector<SdlResource> items;
    std::deque<SdlLoadJob> jobs;
    int busy = 0;                      // loaders working on a job
    std::vector<std::thread> workers;  // started and joined on the game's thread
    bool loadersStarted = false;       // StartLoading ran (the browser's have no threads)
    // The one stop flag of the loaders, set when the window closes or the
    // platform ends: they take no further job, and reads and MIDI renderings
    // in progress give up. Written with the mutex held; read anywhere.
    std::atomic<bool> cancel{false};
    // The game's choices (SetAsyncLoading, SetDeferredDecoding): game thread.
    bool async = false;
    bool deferDecoding = false;
    // The mixer is open (platform_sdl_sound.cpp): written on the game's thread
    // at start and end, before soundDecided is set and after the loaders
    // stop; read on the game's thread, and by a loader once soundDecided.
    bool audioOpen = false;
    // StartPlatform has tried to open the sound device (mutex held; `done`
    // is notified): sounds asked for before then wait for it on a loader.
    bool soundDecided = false;
};
// Made once and never destroyed, so the loaders can still be stopped at exit.
extern SdlResources& g_res;

// ---- text -------------------------------------------------------------------
struct SdlTextEntry {
    SDL_Texture* texture;  // null for a text that cannot be drawn
    int width, height;
};

// The font and the rendered lines (platform_sdl_text.cpp): game thread only.
struct SdlText {
    std::string fontFile;
    long fontIndex = 0;
    std::string shippedProblem;  // why the shipped font is not used ("" when it is)
    TTF_Font* defaultFont = nullptr;
    std::string latinFontFile;      // the proportional face for Latin-only lines ("" when unusable)
    TTF_Font* latinFont = nullptr;  // the default font's Latin face
    std::unordered_map<std::string, SdlTextEntry> cache;
    size_t cacheBytes = 0;  // the pixels of the cached pictures
};
extern SdlText g_text;

// ---- pacing (platform_sdl_pacing.cpp) --------------------------------------
void SdlPollEvents();                       // read SDL's queue; blocks while the window is inactive
void SdlPresent();                          // paint the window from the back screen now
void SdlSkipPresent();                      // count a frame as shown without repainting
void SdlLogPress(const SDL_Event& event);  // a press, into KELDRUM_PRESENT_LOG
SdlClock::time_point SdlNextPresentTime();  // earliest time of the next repaint
// Sleeps until the deadline while reading events; with wakeOnInput it
// returns early when a key, button or pad press arrives. Presents the front
// screen whenever a frame is due.
void SdlWaitUntil(SdlClock::time_point deadline, bool wakeOnInput);
// On a screen whose picture has stayed the same for a while, sleeps until
// an event arrives (input, the window, a finished file) instead of waking
// at the display rate.
void SdlIdleWhileStill();
// Where the 640 x 480 picture sits in an area of the given size.
SDL_Rect SdlLetterboxRect(int width, int height);

// ---- input (platform_sdl_input.cpp) -----------------------------------------
// Handles one event; true for a press or release, the events that end a
// wait early.
bool SdlHandleEvent(const SDL_Event& event);
bool SdlDrainEvents();         // reads everything queued; true if a press or release was among it
void SdlReleaseSeenLatches();  // at each pump: presses the game has read are let go
// Presses kept until read.
void SdlPressLatch(int which);
bool SdlReadLatch(int which);  // true while a press is kept or being read

// ---- keys (platform_sdl_keys.cpp) -------------------------------------------
// The keys the game reads, as kSdlInputRows places them, and the player's
// window and sound keys.
// Handles F11, Alt+Enter and M; true when the key was one of them.
bool SdlWindowKey(const SDL_KeyboardEvent& key);
// While the sound is muted, a small crossed-out speaker in the picture's top
// right corner, laid over the back screen as it is presented (the back
// screen itself never holds it).
void SdlDrawMuteMark(SDL_Renderer* renderer, const SDL_Rect& picture);
// Keeps a press of a key the game reads until the game has read it.
void SdlLatchGameKey(const SDL_Keysym& key);
// IsKeyDown for every key of platform.h.
int SdlGameKeyDown(int key);
// The physical key a row's key is pressed on (the first, where there are two).
SDL_Scancode SdlPlaceOf(const SdlInputRow& row);

// ---- frames (platform_sdl_frames.cpp) ---------------------------------------
// One draw made on the back screen: what the frame's sum is taken from, and
// what the picture is drawn again from when the renderer has lost it.
enum SdlDrawKind { SdlDrawClear, SdlDrawImage, SdlDrawText };
struct SdlDraw {
    int kind = SdlDrawClear;
    int x = 0, y = 0;
    int handle = -1;      // the image, or the font key of a text (-1 the default font)
    int transparent = 0;  // an image's
    int shown = 0;        // an image's: it had a picture to draw
    int blend = 255;
    Colour colour = 0;  // a text's
};
// Adds a draw (with a text's letters) to the frame being drawn and to what
// the back screen holds; startsAfresh: it covers every pixel (a clear, an
// opaque picture over the whole screen).
void SdlNoteDraw(const SdlDraw& draw, bool startsAfresh, const char* text = nullptr);
// The renderer has lost the back screen's pixels (SDL's render targets or
// its device were reset, as Direct3D 9 does at a switch to full screen or a
// resize): the draws that made its picture are made again, and the window
// is painted from it.
void SdlDrawScreenAgain(bool deviceLost);
// The back screen's picture is to be shown, unless it shows nothing new
// (platform.h, a screen's pass). True when the picture changed.
bool SdlFlipBackScreen();
void SdlTargetBackScreen();           // point SDL's renderer at the back screen again
void SdlNoteTextWritten();            // a text was written into a picture (DrawTextOnImage)
std::vector<Uint32> SdlReadScreen();  // the back screen, ARGB, row by row
void SdlReleaseDrawing();             // text pictures and the frames' sums

// ---- pictures drawn (platform_sdl_draw.cpp) ---------------------------------
struct SdlImageDraw {
    SDL_Texture* texture = nullptr;
    bool seeThrough = false;
    int width = 0, height = 0;
};
SdlImageDraw SdlImageToDraw(int image, int transparent, int blend);
// The texture of a picture that texts are written into (DrawTextOnImage),
// made one that can be drawn on; null when the picture cannot be drawn.
SDL_Texture* SdlWritableImage(int image);
void SdlDrawImagePicture(int x, int y, const SdlImageDraw& draw, int blend);

// ---- text (platform_sdl_text.cpp) -------------------------------------------
bool SdlOpenDefaultFont();
void SdlReleaseText();
TTF_Font* SdlFontOf(int fontKey);  // -1: the default font
// A text drawn again as DrawTextAt / DrawTextWithFont drew it (SdlDrawScreenAgain).
void SdlDrawTextAgain(int x, int y, const char* text, int fontKey, Colour colour);
void SdlForgetTextPictures();  // made again at their next draw (the renderer's device was lost)
// The face that draws `text` in that font: the Latin face for a line without
// Japanese, when there is one.
TTF_Font* SdlFaceOf(int fontKey, const char* text);

// ---- loading (platform_sdl_load.cpp) ----------------------------------------
// Stops loading (the window closed): files not yet begun are dropped and
// their handles turn invalid; reads in progress give up. Does not wait.
void SdlCancelLoading();
// Stops loading and joins the loaders: none runs once this returns.
void SdlStopLoaders();
void SdlReleaseResources();
SdlResource* SdlReadyResource(int handle, SdlResourceKind kind);  // caller holds g_res.mutex
// Decodes a deferred picture now, or waits for the loader decoding it.
void SdlDecodeDeferred(std::unique_lock<std::mutex>& lock, int handle);
bool SdlLoadersBusy();                                                               // files queued or being read
int SdlAddResource(SdlResourceKind kind, SdlResourceState state, const char* path);  // caller holds g_res.mutex

// ---- picture budget (platform_sdl_budget.cpp) -------------------------------
// How much of the decoded pictures is kept: the one owner of when a
// picture is let go (read back as its file, decoded again when next drawn).
// Beyond the budget, those drawn (or handed to PrepareImages) longest ago
// go first, down to it, sparing what was drawn within `recent`: the
// story's pages and matches draw a few sets of pictures at a time out of
// many, and a screen drawn afresh each frame keeps its own, while the
// screen left a moment ago (the menu, as a mode begins) does not.
struct SdlPictureKeep {
    size_t budget = size_t(3) << 20;
    SdlClock::duration recent = std::chrono::milliseconds(250);
};
extern SdlPictureKeep g_pictureKeep;
size_t SdlDecodedPicturesBytes();  // of every picture, decoded or made a texture
// Lets go of the pictures over the budget (less `incoming` bytes about to
// be taken), oldest first; unless overBudgetOnly, also of those not drawn
// for a good while.
void SdlLetGoOfPictures(bool overBudgetOnly, size_t incoming);
// Before a picture is decoded at its draw, or a decoded one made a texture
// (which for a moment holds it twice), room is made for it within the
// budget. A deferred picture's size is known from its header once read.
void SdlMakeRoomFor(int image);
// Every decoded picture is read back as its file, to be decoded at its next
// draw: the renderer's device was lost, and its textures with it.
void SdlLetGoOfEveryPicture();
// SdlLetGoOfPictures as the game runs: over the budget at once, the long
// unseen pictures every few seconds; looks a few times a second at most.
void SdlReleaseUnusedImages();

// ---- media files (platform_sdl_files.cpp) -----------------------------------
// Opens a media file for reading, without blocking; null unless it is a
// regular file not found unusable before (SdlReportUnusableMedia). Every
// loader (pictures, sounds, music, fonts) reads through it.
SDL_RWops* SdlOpenMediaFile(const char* path);
// Reads an opened media file whole into memory (SDL_malloc) and closes it;
// null when it cannot be read or the loaders stop meanwhile.
Uint8* SdlReadOpenedFile(SDL_RWops* rw, size_t* size);
bool SdlIsRegularFile(const char* path);
// Reads a whole file into memory (SDL_malloc); null when it cannot be read.
Uint8* SdlReadWholeFile(const std::string& path, size_t* size);
// Says on stderr that a media file that is there cannot be used: "keldrum:
// the <kind> file <path> <why>". Once a run for each file: it is not opened
// again (SdlOpenMediaFile), so neither this nor a decoder's own complaint
// comes back at each load of it. (A missing file is named at start-up, with
// the others the media folder lacks.)
void SdlReportUnusableMedia(const std::string& path, const char* kind, const std::string& why);

// ---- pictures read (platform_sdl_pictures.cpp) ------------------------------
struct SdlDecodedImage {
    SDL_Surface* surface = nullptr;
    SDL_Surface* opaqueSurface = nullptr;
    bool seeThrough = false;
};
// A picture file read whole, once its header shows a kind and a size the
// game can use (given in width and height); null otherwise, or when the
// loaders stop meanwhile.
Uint8* SdlReadPictureFile(const std::string& path, size_t* size, int* width, int* height);
SdlDecodedImage SdlDecodeImage(const std::string& path);
// Decodes a deferred picture's held file with the lock let go, marking it
// as being decoded meanwhile. The caller finds its record again afterwards.
SdlDecodedImage SdlDecodeHeldFile(std::unique_lock<std::mutex>& lock, SdlResource& res);
void SdlStoreDeferredDecode(SdlResource& res, SdlDecodedImage& image);
void SdlStoreImage(SdlResource& res, const SdlDecodedImage& image);
// Lets go of all a picture holds, decoded or as its file (game thread only:
// textures go too).
void SdlFreePicture(SdlResource& res);
// Makes the textures of a decoded image (game thread only).
void SdlFinishImage(SdlResource& res);

// ---- probes (platform_sdl_probes.cpp) ---------------------------------------
// The hooks a tool set (platform_sdl_probe.h); none in the game.
struct SdlToolHooks;
extern SdlToolHooks g_toolHooks;

// ---- start-up checks (platform_sdl_startup.cpp) -----------------------------
// A display to show the window on, the font library and a font.
// Starts looking for the font on a thread of its own (before SDL_Init).
void SdlBeginFontSearch();
// Waits for the font, then checks that SDL started on a real display and that
// a font was found; false, with a message on stderr and the font library
// shut again, when the game cannot run.
bool SdlStartupChecks(bool sdlStarted);

// ---- X11 (platform_sdl_x11.cpp) ---------------------------------------------
// A guard against a window destroyed from outside.
void SdlGuardX11();                                  // before SDL_Init
void SdlWatchX11Window();                            // once the window exists
void SdlSettleX11();                                 // after the window is destroyed, before SDL_Quit
void SdlForgetX11Window();                           // after SDL_Quit
bool SdlX11WindowDestroyed(const SDL_Event& event);  // our window was destroyed

// ---- sound (platform_sdl_sound.cpp) -----------------------------------------
const int SdlMixerRate = 44100;  // what the sound device is opened with
// Sound files from this size on are music: streamed, never decoded whole.
const size_t SdlStreamBytes = 128 * 1024;
void SdlOpenAudio();
// True when the sound device is left open for the process's end (the window
// was closed): the audio subsystem is then not to be quit.
bool SdlCloseAudio();
void SdlHaltAllSound();
// A sound file read by a loader (or at once): short sounds are decoded into
// a chunk, long ones are streamed from their file as they play.
struct SdlSoundFile {
    Mix_Chunk* chunk = nullptr;
    bool streamed = false;     // music to open from its file when it plays
    std::string renderedFile;  // a MIDI file's rendering on disk (shipped, or in the cache folder)
};
SdlSoundFile SdlReadSoundFile(const std::string& path, bool midi);  // midi: its rendering (below)
void SdlStoreSound(SdlResource& res, SdlSoundFile& file);           // caller holds g_res.mutex
void SdlFreeSound(SdlResource& res);                                // game thread
// MIDI jingles (platform_sdl_jingles.cpp): finds the rendering that fits a
// MIDI file, shipped or in the cache folder, or renders it; reads a
// rendering on disk back in the mixer's format; and both at once (null
// when the file cannot be played).
SdlSoundFile SdlRenderJingle(const std::string& path);
Mix_Chunk* SdlLoadRenderedJingle(const std::string& renderedFile);
Mix_Chunk* SdlJingleSamples(const std::string& path);
#ifndef _WIN32
// Renders a MIDI file at the rate into a rendering's file, as the build
// ships them (tools/render_jingles); false when it cannot be made.
bool SdlWriteJingleRendering(const std::string& midiPath, int rate, const std::string& renderedFile);
#endif

#ifdef __EMSCRIPTEN__
#include "platform/platform_web.h"
#endif
