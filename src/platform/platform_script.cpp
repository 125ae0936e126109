// The scripted platform: platform.h without SDL, for the tests and the
// headless simulator. Nothing is shown or heard; every call is recorded and
// time is a virtual clock that only polls advance (see script_platform.h).
//
// Behaviour worth knowing when writing a test:
// - A poll advances the clock, counts itself, then runs the scheduled actions
//   that are due (in the order they were given; an action scheduled by an
//   action runs in the same poll if it is already due) and then the poll
//   callback. PumpMessages is one poll of SetPollCostMs ms.
// - WaitMs(n), PlayAndWait and WaitAnyInput are made of polls: 1 ms each for
//   their first 16 polls, then 16 ms each, so actions land within 16 ms of
//   their time in long waits. All of them end as soon as the window is closed
//   (WaitMs on a closed window returns at once; WaitMs(0) is one poll of 0 ms).
// - Handles count up from 1000, one sequence for images, sounds and fonts.
//   A load with async loading off checks the file at once: missing or empty
//   gives -1. With async loading on a handle is always returned; it answers
//   IsLoading 1 for the SetLoadPolls polls that follow its request, then 0, or
//   -1 if the file was missing or empty. Drawing, playing or stopping a handle
//   that is not a ready handle of the right kind does nothing and logs
//   nothing; that includes DrawTextWithFont with a font that is not ready.
//   Fonts have no file: NameOf gives "" for them.
// - GetImageSize reads the size from a PNG or JPEG header; for another format
//   it gives 0 with width and height 0.
// - A Blend record's `blend` and CurrentBlend() are the opacity in force after
//   the call: 255 with BlendNone, the value clamped to 0..255 with BlendAlpha.
// - EndPlatform is recorded and closes the window.
// - Runaway guards: one wait of more than 10 million polls, more than 50
//   million polls since Reset, or more than 3 million draw records throw
//   std::runtime_error with a message saying which, so a test that would hang
//   (or fill memory) fails instead.
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_script_state.h"

using namespace script_impl;

namespace script_impl {

ScriptState g_script;

}  // namespace script_impl

namespace {

void RunDueActions()
{
    // Index loop: actions may schedule more actions (the vector may grow).
    for (size_t i = 0; i < g_script.actions.size(); ++i) {
        ScheduledAction& a = g_script.actions[i];
        if (a.done) continue;
        long long now = a.byPoll ? g_script.polls : g_script.nowMs;
        if (now < a.when) continue;
        a.done = true;
        std::function<void()> action = std::move(a.action);
        action();
    }
    size_t kept = 0;
    for (size_t i = 0; i < g_script.actions.size(); ++i) {
        if (g_script.actions[i].done) continue;
        if (kept != i) g_script.actions[kept] = std::move(g_script.actions[i]);
        ++kept;
    }
    g_script.actions.resize(kept);
}

struct HookGuard {
    HookGuard() { g_script.inHooks = true; }
    ~HookGuard() { g_script.inHooks = false; }
};

}  // namespace

namespace script_impl {

// One poll: the clock moves on by stepMs, then due actions and the callback run.
void Poll(int stepMs)
{
    if (stepMs > 0) g_script.nowMs += stepMs;
    ++g_script.polls;
    if (g_script.polls > TotalPollCap)
        throw std::runtime_error(
            "script platform: more than 50 million polls since Reset; the code "
            "under test is probably waiting for input that never comes");
    if (g_script.inHooks) return;  // a poll made by an action or the callback
    HookGuard guard;
    // A D-pad button held moves the focus on as the SDL platform's does.
    if (g_script.pad.direction != GamepadGoNowhere)
        StepPadDirection(g_script.pad, HeldPadDirection(g_script.pad), g_script.nowMs);
    if (!g_script.actions.empty()) RunDueActions();
    if (g_script.onPoll) {
        std::function<void()> callback = g_script.onPoll;  // it may replace itself
        callback();
    }
}

}  // namespace script_impl

namespace {

// The polls of a wait: 1 ms for the first ones, then coarser steps.
struct WaitPacer {
    long long count = 0;
    const char* what;
};

void WaitPoll(WaitPacer& pacer, long long remainingMs)
{
    if (++pacer.count > WaitPollCap)
        throw std::runtime_error(std::string("script platform: ") + pacer.what +
                                 " went on for more than 10 million polls");
    long long step = pacer.count <= FineWaitPolls ? 1 : CoarseStepMs;
    if (remainingMs >= 0 && step > remainingMs) step = remainingMs;
    Poll((int)step);
}

bool AnythingHeld()
{
    if (g_script.buttons != 0) return true;
    for (const auto& k : g_script.keys)
        if (k.second) return true;
    for (bool held : g_script.pad.held)
        if (held) return true;
    return false;
}

}  // namespace

namespace script_impl {

// Waits ms of virtual time in polls, ending early once the window is closed.
void WaitVirtual(long long ms, const char* what)
{
    WaitPacer pacer{0, what};
    long long start = g_script.nowMs;
    while (!g_script.closed && g_script.nowMs - start < ms)
        WaitPoll(pacer, ms - (g_script.nowMs - start));
}

}  // namespace script_impl

// ---- platform.h -------------------------------------------------------------

void SetWindowedMode(int windowed)
{
    g_script.windowed = windowed;
    g_script.fullscreen = windowed == 0;
}

void StartLoading() {}

int StartPlatform()
{
    if (g_script.startFails) return -1;
    g_script.started = true;
    return 0;
}

void EndPlatform()
{
    g_script.ended = true;
    g_script.closed = true;
}

void SetWindowTitle(const char* utf8Title) { g_script.title = utf8Title ? utf8Title : ""; }

void SetLogOutput(int on) { g_script.logOutput = on; }

void SetCursorVisible(int visible) { g_script.cursorVisible = visible; }

void ExitProgram(int status) { throw script::ExitCalled{status}; }

int PumpMessages()
{
    Poll(g_script.pollCostMs);
    return g_script.closed ? -1 : 0;
}

int GetMouseButtons()
{
    int buttons = g_script.buttons | (PadHoldsKey(g_script.pad, KeyLeftButton) ? MouseLeft : 0);
    if (PressSpent(g_script.presses, KeyLeftButton)) buttons &= ~MouseLeft;
    return buttons;
}

void GetMousePosition(int* x, int* y)
{
    if (PadPointer(g_script.pad, x, y)) return;
    if (x) *x = g_script.mouseX;
    if (y) *y = g_script.mouseY;
}

int IsKeyDown(int key)
{
    auto it = g_script.keys.find(key);
    const bool held = (it != g_script.keys.end() && it->second) || PadHoldsKey(g_script.pad, key);
    return held && !PressSpent(g_script.presses, key) ? 1 : 0;
}

void AddPadTarget(int x, int y, int width, int height)
{
    AddPadTargetTo(g_script.pad, GamepadRect{x, y, width, height});
}

int LastInputWasPad() { return g_script.pad.lastWasPad ? 1 : 0; }

int TakePress(const int* keys, int count) { return TakeKeptPress(g_script.presses, keys, count); }

void DropPresses(const int* keys, int count) { DropKeptPresses(g_script.presses, keys, count); }

void WaitMs(int ms)
{
    if (g_script.closed) return;
    if (ms <= 0) {
        Poll(0);
        return;
    }
    WaitVirtual(ms, "WaitMs");
}

void WaitAnyInput()
{
    WaitPacer pacer{0, "WaitAnyInput"};
    while (!g_script.closed && AnythingHeld())
        WaitPoll(pacer, -1);
    while (!g_script.closed && !AnythingHeld())
        WaitPoll(pacer, -1);
}

long long CurrentTimeSeconds() { return g_script.timeSeconds; }

int IsFullscreen() { return g_script.fullscreen ? 1 : 0; }

void SetMuted(int muted) { g_script.muted = muted != 0; }

int IsMuted() { return g_script.muted ? 1 : 0; }

void SetChoiceListener(void (*listener)()) { g_script.choiceListener = listener; }

void SetWindowIcon(const char* pngPath) { g_script.icon = pngPath ? pngPath : ""; }

void ShowMessageBox(const char* utf8Title, const char* utf8Text)
{
    g_script.messageBox = std::string(utf8Title ? utf8Title : "") + "\n" + (utf8Text ? utf8Text : "");
}

int SetClipboardText(const char* utf8Text)
{
    if (!utf8Text) return -1;
    g_script.clipboard = utf8Text;
    return 0;
}

// ---- script controls --------------------------------------------------------

namespace script {

void Reset()
{
    g_script = ScriptState{};
    g_random.seed(DefaultSeed);
}

long long NowMs() { return g_script.nowMs; }

long long PollCount() { return g_script.polls; }

void SetTimeSeconds(long long seconds) { g_script.timeSeconds = seconds; }

void SetPollCostMs(int ms) { g_script.pollCostMs = ms < 0 ? 0 : ms; }

void SeedRandom(unsigned seed) { g_random.seed(seed); }

void MoveMouse(int x, int y)
{
    NoteMouseUsed(g_script.pad);
    g_script.mouseX = x;
    g_script.mouseY = y;
}

void SetButtons(int bits)
{
    bool wasDown = (g_script.buttons & MouseLeft) != 0, down = (bits & MouseLeft) != 0;
    if (down && !wasDown) {
        NoteMouseUsed(g_script.pad);
        KeepPress(g_script.presses, KeyLeftButton);
    }
    g_script.buttons = bits;
}

void SetKey(int key, int down)
{
    int& held = g_script.keys[key];
    if (down && !held) {
        NoteKeysUsed(g_script.pad);
        KeepPress(g_script.presses, key);
    }
    held = down ? 1 : 0;
}

void TapKey(int key)
{
    NoteKeysUsed(g_script.pad);
    KeepPress(g_script.presses, key);
}

void TapButton()
{
    NoteMouseUsed(g_script.pad);
    KeepPress(g_script.presses, KeyLeftButton);
}

void SetPadButton(int button, int down)
{
    GamepadFocus& pad = g_script.pad;
    if (button < 0 || button >= GamepadButtonCount) return;
    const bool pressed = down && !pad.held[button];
    NotePadButton(pad, button, down != 0);
    if (pressed && PadButtonKey(button) != 0) KeepPress(g_script.presses, PadButtonKey(button));
    StepPadDirection(pad, HeldPadDirection(pad), g_script.nowMs);
}

const std::vector<GamepadRect>& PadTargets() { return g_script.pad.shown; }

bool PadFocusRect(GamepadRect* focus)
{
    if (!g_script.pad.placed || g_script.pad.shown.empty()) return false;
    if (focus) *focus = g_script.pad.focus;
    return true;
}

bool PadPointing() { return g_script.pad.pointing; }

int HeldButtons() { return g_script.buttons; }

void CloseWindow() { g_script.closed = true; }

bool WindowClosed() { return g_script.closed; }

void AtMs(long long ms, std::function<void()> action)
{
    g_script.actions.push_back(ScheduledAction{false, ms, std::move(action), false});
}

void AtPoll(long long poll, std::function<void()> action)
{
    g_script.actions.push_back(ScheduledAction{true, poll, std::move(action), false});
}

void OnPoll(std::function<void()> callback) { g_script.onPoll = std::move(callback); }

void ClickAt(long long ms, int x, int y, int holdMs)
{
    AtMs(ms, [x, y] {
        MoveMouse(x, y);
        SetButtons(g_script.buttons | MouseLeft);
    });
    AtMs(ms + holdMs, [] { SetButtons(g_script.buttons & ~MouseLeft); });
}

void SetLoadPolls(int polls) { g_script.loadPolls = polls < 0 ? 0 : polls; }

void SetSoundLengthMs(int ms) { g_script.soundLengthMs = ms < 0 ? 0 : ms; }

void SetStartFails(bool fails) { g_script.startFails = fails; }

bool EndPlatformCalled() { return g_script.ended; }

long long HandleUsesAfterEnd() { return g_script.usesAfterEnd; }

void PressFullscreenKey()
{
    g_script.fullscreen = !g_script.fullscreen;
    g_script.windowed = g_script.fullscreen ? 0 : 1;
    if (g_script.choiceListener) g_script.choiceListener();
}

void PressMuteKey()
{
    g_script.muted = !g_script.muted;
    if (g_script.choiceListener) g_script.choiceListener();
}

std::string WindowIcon() { return g_script.icon; }

std::string ClipboardText() { return g_script.clipboard; }
std::string MessageBoxText() { return g_script.messageBox; }

}  // namespace script

// The tests run with the XDG folders, as on Linux.
const char* ProgramFolder() { return ""; }
const char* UserFilesFolder() { return ""; }
