// Controls of the scripted platform (src/platform/platform_script.cpp), the
// implementation of platform.h that the tests link instead of SDL.
//
// - A virtual clock: waits cost no real time. Every poll (PumpMessages,
//   WaitMs, and the waits inside WaitAnyInput and PlayAndWait) advances it.
// - Input as state the test sets, as actions scheduled at a virtual time or
//   at a poll number, or by a callback run at every poll (a bot). Setting a
//   key or the left button down keeps a press for TakePress, as the real
//   platform does with the window system's press.
// - A log of every draw, text, clear, flip, blend change, sound start and
//   stop, and from it the picture the window shows.
// - ExitProgram throws script::ExitCalled so a test can assert the status;
//   EndPlatform is recorded.
// - Files are checked on disk relative to the working directory: a missing
//   or empty file gives an invalid handle, as on the real platform.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_rules.h"

namespace script {

enum class Op {
    Image,        // DrawImage
    Text,         // DrawTextAt / DrawTextFormatAt / DrawTextWithFont
    Clear,        // ClearScreen
    Flip,         // FlipScreen
    Blend,        // SetBlendMode (x holds the mode, blend the value)
    TextOnImage,  // DrawTextOnImage (picture holds the picture's path)
};

struct DrawRecord {
    Op op;
    long long timeMs;  // virtual clock at the draw
    long long poll;    // poll count at the draw
    std::string name;  // image file path ("media/back.png") or the text
    int x, y;
    int transparent;      // images: 1 drawn with transparency
    int blend;            // opacity in force, 0..255 (255 before any SetBlendMode)
    Colour colour;        // texts
    int font;             // texts: -1 default font, else the font handle
    std::string picture;  // TextOnImage: the path of the picture written into
};

// A picture as the draws it is made of, each with its own opacity.
typedef std::vector<DrawRecord> Picture;

enum class SoundOp { Play, Stop, Music };

struct SoundRecord {
    SoundOp op;
    long long timeMs;
    std::string name;  // file path
    int mode;          // PlayAndWait / PlayInBackground / PlayLooped; music mode
    int fromStart;
};

// Thrown by ExitProgram.
struct ExitCalled {
    int status;
};

// A fresh platform: clock 0, window open, nothing held, mouse at (0, 0),
// no handles, empty logs, no scheduled actions, no poll callback.
void Reset();

// Clock.
long long NowMs();
long long PollCount();
void SetTimeSeconds(long long seconds);  // what CurrentTimeSeconds returns
void SetPollCostMs(int ms);              // virtual ms per PumpMessages (default 1)
void SeedRandom(unsigned seed);          // RandomUpTo's generator

// Input state.
void MoveMouse(int x, int y);
void SetButtons(int bits);  // bit 0 left, bit 1 right
void SetKey(int key, int down);
// A press that began and ended between two polls: kept for TakePress, never
// seen by IsKeyDown or GetMouseButtons.
void TapKey(int key);
void TapButton();  // of the left button
// The buttons held, as set (GetMouseButtons reads a taken press as up).
int HeldButtons();
void CloseWindow();  // PumpMessages gives -1 from now on
// The gamepad (GamepadButton, platform_rules.h), as the SDL platform reads it:
// a button held or let go. A press of a button that stands for a key is kept
// for TakePress as the key's; a D-pad button moves the focus as it goes
// down, and on while held. The mouse moving (or its button going down)
// ends the pad's pointing, as on the real platform.
void SetPadButton(int button, int down);
// The targets of the frame on show, and the focus among them (false when
// it has none).
const std::vector<GamepadRect>& PadTargets();
bool PadFocusRect(GamepadRect* focus);
bool PadPointing();  // GetMousePosition gives the focus's middle
bool WindowClosed();

// Scheduling. Actions run at the first poll at or after the given time or
// poll number, in the order given.
void AtMs(long long ms, std::function<void()> action);
void AtPoll(long long poll, std::function<void()> action);
// Runs at every poll, after scheduled actions. Pass nullptr to remove.
void OnPoll(std::function<void()> callback);
// Convenience: a click at (x, y) starting at time ms: press, then release
// holdMs later.
void ClickAt(long long ms, int x, int y, int holdMs = 30);

// Background loading: a handle requested with async loading on reports
// IsLoading 1 for this many polls after its request (default 3).
void SetLoadPolls(int polls);
// PlayAndWait costs this many virtual ms (default 300).
void SetSoundLengthMs(int ms);
// StartPlatform gives -1 when set.
void SetStartFails(bool fails);

// Logs.
const std::vector<DrawRecord>& Draws();
const std::vector<SoundRecord>& Sounds();
void ClearLogs();
// Texts drawn so far, on the screen or into a picture, in order
// (convenience over Draws()).
std::vector<std::string> Texts();
bool EndPlatformCalled();
// Draws, plays and stops of a handle after EndPlatform released it.
long long HandleUsesAfterEnd();

// The player's window keys as the real platform handles them: F11 switches
// full screen, M the sound; either then calls the choice listener.
void PressFullscreenKey();
void PressMuteKey();
std::string WindowIcon();     // path given to SetWindowIcon, "" if none
std::string ClipboardText();  // what SetClipboardText put there last, "" if nothing
// The last box ShowMessageBox showed: its title, a line feed, its text; "" if none.
std::string MessageBoxText();
std::string NameOf(int handle);  // file path of a handle, "" if none
// Pictures handed to PrepareImages and MIDI files to PrepareMusicFile, in order.
std::vector<std::string> Prepared();
// Loaded while SetDeferredDecoding was on (and background loading too).
bool IsDeferred(int handle);
int CurrentBlend();

// What the back screen holds (the draws since it was last covered whole: a
// clear, or an opaque picture of the window's size at the top left), and
// what the window shows: the back screen's picture at the last FlipScreen.
const Picture& BackPicture();
const Picture& ShownPicture();
// Two pictures made of the same draws (times and poll counts aside).
bool SamePicture(const Picture& a, const Picture& b);
// Whether a picture draws the named image.
bool Shows(const Picture& p, const std::string& name);

}  // namespace script
