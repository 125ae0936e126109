// SDL implementation of platform.h: input. The window system's events are
// read here; presses of the keys and buttons the game reads are latched
// until the game has seen them, and kept for TakePress (platform_rules.h).
// (Which physical key is which game key: platform_sdl_keys.cpp.)
#include "platform/platform_sdl_pad.h"
#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

namespace {

constexpr int LatchLeft = SdlRowOfButton(SDL_BUTTON_LEFT);
constexpr int LatchRight = SdlRowOfButton(SDL_BUTTON_RIGHT);

void MarkClosed()
{
    if (g_video.closed) return;
    g_video.closed = true;
    if (g_video.window) SDL_HideWindow(g_video.window);
    SdlHaltAllSound();
    SdlCancelLoading();
}

bool AnythingHeld()
{
    if (SDL_GetMouseState(nullptr, nullptr) != 0) return true;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int i = 0; i < count; ++i) {
        if (keys[i]) return true;
    }
    return SdlPadHoldsAnything();
}

}  // namespace

void SdlReleaseSeenLatches()
{
    for (SdlLatch& latch : g_video.latches) {
        if (latch.seen) latch.down = false;
    }
}

// Returns true for a press or release, the events that end a wait early.
bool SdlHandleEvent(const SDL_Event& event)
{
    SdlLogPress(event);
    bool padInput = false;
    if (SdlPadEvent(event, &padInput)) return padInput;
    switch (event.type) {
    case SDL_QUIT: MarkClosed(); return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: MarkClosed(); return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            g_video.hadFocus = true;
            g_video.focused = true;
            g_video.exposed = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: g_video.focused = false; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: g_video.exposed = true; break;
        default: break;
        }
        return false;
    case SDL_MOUSEMOTION:
        if (event.motion.xrel != 0 || event.motion.yrel != 0) SdlMouseUsed();
        return false;
    case SDL_MOUSEBUTTONDOWN: {
        SdlMouseUsed();
        const int latch = SdlRowOfButton(event.button.button);
        if (latch >= 0) SdlPressLatch(latch);
        g_video.pressSeen = true;
        return true;
    }
    case SDL_KEYDOWN:
        if (event.key.repeat) return false;
        if (SdlWindowKey(event.key)) return false;  // the player's window and sound keys
        SdlLatchGameKey(event.key.keysym);
        SdlKeysUsed();
        g_video.pressSeen = true;
        return true;
    case SDL_MOUSEBUTTONUP:
    case SDL_KEYUP: return true;
    case SDL_SYSWMEVENT:
        if (SdlX11WindowDestroyed(event)) MarkClosed();
        return false;
    case SDL_RENDER_TARGETS_RESET: SdlDrawScreenAgain(false); return false;
    case SDL_RENDER_DEVICE_RESET: SdlDrawScreenAgain(true); return false;
    default: return false;
    }
}

// Reads everything queued; true if a press or release was among it.
bool SdlDrainEvents()
{
    bool input = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (SdlHandleEvent(event)) input = true;
    }
    SdlStepPads();
    return input;
}

void SdlPressLatch(int which)
{
    SdlLatch& latch = g_video.latches[which];
    latch.down = true;
    latch.seen = false;
    latch.at = SdlClock::now();
    KeepPress(g_video.presses, kSdlInputRows[which].key);
}

// A press not read within a moment is dropped: a click made during a long
// wait does not act on the next screen.
bool SdlReadLatch(int which)
{
    SdlLatch& latch = g_video.latches[which];
    if (!latch.down) return false;
    if (!latch.seen && SdlClock::now() - latch.at > std::chrono::milliseconds(150)) {
        latch.down = false;
        return false;
    }
    latch.seen = true;
    return true;
}

int GetMouseButtons()
{
    if (g_toolHooks.mouseButtons) return g_toolHooks.mouseButtons();
    g_video.activity = true;
    if (!g_video.started) return 0;
    Uint32 state = SDL_GetMouseState(nullptr, nullptr);
    int buttons = 0;
    // Both are read, so a press held through a read counts as seen.
    bool left = SdlReadLatch(LatchLeft) | ((state & SDL_BUTTON_LMASK) != 0) | SdlPadHoldsKey(KeyLeftButton);
    if (left && !PressSpent(g_video.presses, KeyLeftButton)) buttons |= MouseLeft;
    if (SdlReadLatch(LatchRight) | ((state & SDL_BUTTON_RMASK) != 0)) buttons |= MouseRight;
    return buttons;
}

void GetMousePosition(int* x, int* y)
{
    if (g_toolHooks.mousePosition) {
        g_toolHooks.mousePosition(x, y);
        return;
    }
    g_video.activity = true;
    if (SdlPadPointer(x, y)) return;
    int mx = 0, my = 0;
    if (g_video.started) SDL_GetMouseState(&mx, &my);
    int width = GameWidth, height = GameHeight;
    if (g_video.window) SDL_GetWindowSize(g_video.window, &width, &height);
    SDL_Rect rect = SdlLetterboxRect(width, height);
    // Outside the picture (on the bars) the values run past 0..639 / 0..479.
    long long gx = static_cast<long long>(mx - rect.x) * GameWidth;
    long long gy = static_cast<long long>(my - rect.y) * GameHeight;
    int px = static_cast<int>(gx >= 0 ? gx / rect.w : -((-gx + rect.w - 1) / rect.w));
    int py = static_cast<int>(gy >= 0 ? gy / rect.h : -((-gy + rect.h - 1) / rect.h));
    if (x) *x = px;
    if (y) *y = py;
}

int IsKeyDown(int key)
{
    g_video.activity = true;
    if (!g_video.started) return 0;
    return SdlGameKeyDown(key);
}

int TakePress(const int* keys, int count)
{
    if (g_toolHooks.takePress) {
        const int key = g_toolHooks.takePress(keys, count);
        if (key != -1) return key;
    }
    g_video.activity = true;
    return TakeKeptPress(g_video.presses, keys, count);
}

void DropPresses(const int* keys, int count) { DropKeptPresses(g_video.presses, keys, count); }

void WaitAnyInput()
{
    if (!g_video.started) return;
    while (!g_video.closed && AnythingHeld())
        SdlWaitUntil(SdlClock::now() + g_video.framePeriod, true);
    g_video.pressSeen = false;
    while (!g_video.closed && !g_video.pressSeen)
        SdlWaitUntil(SdlClock::now() + std::chrono::seconds(1), true);  // a press ends it at once
}
