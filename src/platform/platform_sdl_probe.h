// Read-back of the SDL platform's screens, for the media tests only.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/platform.h"

// The SDL platform's screens, for the probes below: the one every draw goes
// to, and what the window shows. They are one texture, the window painted
// from it at each flip: after a flip both name the picture on show.
enum { FrontScreen = 0, BackScreen = 1 };

// The colour of one pixel of FrontScreen or BackScreen (0x00RRGGBB).
Colour SdlProbePixel(int screen, int x, int y);

// The whole of FrontScreen or BackScreen, row by row (0x00RRGGBB).
std::vector<Colour> SdlProbeScreen(int screen);

// Writes what FrontScreen or BackScreen holds to a PNG file (for the media
// tools: screenshots and page sheets). 0 on success, -1 on failure.
int SdlSaveScreen(int screen, const char* pngPath);

// Width in pixels of a line of text in a font (-1: the default font), as
// DrawTextAt / DrawTextWithFont would draw it; -1 when no font is open.
int SdlTextWidth(const char* text, int font);
// The bytes of the texts' pictures kept for drawing them again.
size_t SdlTextPicturesBytes();
// The bytes of the decoded pictures. What is kept of them (the budget, and
// how long a drawn picture is spared), and letting go of what is over the
// budget now, as the game does while it runs.
size_t SdlPicturesBytes();
void SdlKeepPictures(size_t budget, int recentMs);
void SdlKeepPicturesAsTheGameDoes();
void SdlLetGoOfPicturesNow();

// Input as the window system delivers it, for the platform tests. A press
// or release is queued for the next read of events; SDL's own held state is
// not changed, so a press and its release queued together are a quick tap.
void SdlProbeQueueButton(int button, int down);  // MouseLeft / MouseRight
void SdlProbeQueueKey(int key, int down);        // a key of platform.h (any thread)
// Queues the window's closing (any thread).
void SdlProbeQueueClose();
// Resizes the window (in window pixels) and puts the pointer at a point of it.
void SdlProbeResizeWindow(int width, int height);
void SdlProbeMovePointer(int windowX, int windowY);
// Queues the window's close, as the window manager's close button sends it.
void SdlProbeCloseWindow();
// The renderer loses the back screen's pixels, as Direct3D 9 does at a
// switch to full screen: they are overwritten in blue, and SDL's news of
// it (a reset of its render targets, or of its device) is queued.
void SdlProbeLoseScreen(int deviceToo);

// Queues a tap of a key (pressed and let go) as the window system would send
// it, by the key's SDL name ("3", "Keypad 7", "H", "Return", "F11"), with
// Alt held or not.
void SdlProbeKeyTap(const char* keyName, int withAlt);

// Sound now: the mixer channels playing (a jingle counts) and whether the
// music stream plays a piece.
int SdlChannelsPlaying();
bool SdlStreamPlaying();
// After EndPlatform: the sound device is still open, left for the process's
// end to close (as after the window was closed).
bool SdlSoundDeviceLeftOpen();

// The sound a file plays as, decoded whole as interleaved 16-bit stereo at
// the mixer's rate: a MIDI file (".mid") as its jingle plays, any
// other through the mixer's decoders. Empty when it cannot be decoded.
std::vector<short> SdlProbeDecodeSound(const char* path);

// How many times this process loaded the SoundFont to render a jingle (not
// on Windows, which renders none).
int SdlProbeSoundFontLoads();

// Records what the mixer hands to the sound device (interleaved 16-bit
// stereo), to check the sound at sample level.
void SdlStartMixCapture();
std::vector<short> SdlStopMixCapture();

// A virtual pad of SDL's, as a player plugs one in (0, or -1 when SDL
// gives none) and pulls it out, and its buttons by name ("a", "b", "x",
// "y", "back", "start", "lb", "rb", "up", "down", "left", "right"), seen at
// the next read of events. The pad test hook (KELDRUM_PAD_FIFO) uses them.
int SdlProbePlugPad();
void SdlProbePadButton(const char* name, int down);
void SdlProbeUnplugPad();
// Queues a left-button press as the window would deliver it (from any thread).
void SdlInjectClick();

// Hooks for a tool that plays the game's real screens on this platform
// (tools/shots): each hook that is set runs around, or answers in place of,
// the platform's own call. Unset hooks leave the platform as it is.
struct SdlToolHooks {
    void (*beforePump)() = nullptr;                   // at the start of PumpMessages
    void (*afterFlip)() = nullptr;                    // once FlipScreen is done
    void (*beforeWait)(int ms) = nullptr;             // at the start of WaitMs
    int (*mouseButtons)() = nullptr;                  // answers GetMouseButtons
    void (*mousePosition)(int* x, int* y) = nullptr;  // answers GetMousePosition
    // Answers TakePress with a key, or -1 to leave the answer to the platform.
    int (*takePress)(const int* keys, int count) = nullptr;
    long long (*clockSeconds)() = nullptr;  // answers CurrentTimeSeconds
};
void SdlSetToolHooks(const SdlToolHooks& hooks);
