// SDL implementation of platform.h: pacing. When the window is repainted,
// how long a pass sleeps, and the waits (PumpMessages, WaitMs, FlipScreen).
// What a screen can count on is written in platform.h (a screen's pass):
// once the picture has stayed the same for a while, the wait between passes
// lasts until an event comes (see SdlIdleWhileStill).
#include <thread>

#include "platform/platform_sdl_pad.h"
#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

namespace {

// How early a present may come relative to its frame tick. With vsync the
// present itself blocks until the display's refresh, so it is started a
// little before the tick.
SdlClock::duration PresentLead() { return g_video.vsync ? std::chrono::milliseconds(4) : std::chrono::milliseconds(2); }

int MillisecondsUntil(SdlClock::time_point when)
{
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(when - SdlClock::now());
    if (left.count() <= 0) return 0;
    return static_cast<int>((left.count() + 999) / 1000);
}

// The next event, waited for until the given time at the latest.
bool WaitEvent(SDL_Event* event, SdlClock::time_point until)
{
#ifdef __EMSCRIPTEN__
    // The browser's timers take fractions of a millisecond: no rounding up.
    return SdlWebWaitEvent(event, std::chrono::duration<double, std::milli>(until - SdlClock::now()).count());
#else
    return SDL_WaitEventTimeout(event, MillisecondsUntil(until)) != 0;
#endif
}

// A line of the present log: microseconds on the steady clock (in the
// browser, the page's own clock, performance.now), and F for a FlipScreen
// frame, R for a repaint, P for a press.
void LogLine(SdlClock::time_point when, char what)
{
    long long us = std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count();
    std::fprintf(g_video.presentLog, "%lld %c\n", us, what);
}

}  // namespace

// A press goes into the present log at the time SDL queued it (its event's
// stamp), so that the time from a press to the frame that answers it is
// read from the game's own clock on every platform: in the browser the
// event is queued when the page gets it, which may be well before the game
// next reads its queue.
void SdlLogPress(const SDL_Event& event)
{
    if (!g_video.presentLog) return;
    bool press = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONDOWN ||
                 (event.type == SDL_KEYDOWN && !event.key.repeat);
    if (!press) return;
    const Uint32 age = SDL_GetTicks() - event.common.timestamp;
    LogLine(SdlClock::now() - std::chrono::milliseconds(age), 'P');
}

// Where the 640 x 480 picture sits in an area of the given size: as large
// as fits, aspect kept, centred.
SDL_Rect SdlLetterboxRect(int width, int height)
{
    SDL_Rect rect = {0, 0, GameWidth, GameHeight};
    if (width <= 0 || height <= 0) return rect;
    if (width * GameHeight <= height * GameWidth) {
        rect.w = width;
        rect.h = width * GameHeight / GameWidth;
    } else {
        rect.h = height;
        rect.w = height * GameWidth / GameHeight;
    }
    rect.x = (width - rect.w) / 2;
    rect.y = (height - rect.h) / 2;
    return rect;
}

SdlClock::time_point SdlNextPresentTime() { return g_video.lastPresent + g_video.framePeriod - PresentLead(); }

void SdlPresent()
{
    if (!g_video.renderer || g_video.closed) return;
    SDL_Renderer* renderer = g_video.renderer;
    SDL_SetRenderTarget(renderer, nullptr);
    int width = GameWidth, height = GameHeight;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_Rect rect = SdlLetterboxRect(width, height);
    if (rect.w != width || rect.h != height) {  // black bars around the picture
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_Texture* shown = g_video.screen;
    SDL_SetTextureBlendMode(shown, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(shown, 255);
    SDL_RenderCopy(renderer, shown, nullptr, &rect);
    SdlDrawMuteMark(renderer, rect);
    SdlDrawPadFocus(renderer, rect);
    SDL_RenderPresent(renderer);
    if (g_video.presentLog) LogLine(SdlClock::now(), g_video.flipping ? 'F' : 'R');
    SdlTargetBackScreen();
    g_video.flipDue = false;
    g_video.exposed = false;
    g_video.lastChange = SdlClock::now();
    SdlSkipPresent();
    // Pads are looked for once the first picture is up (the search takes a
    // while); no pads is fine.
    if (!g_video.padsStarted) {
        g_video.padsStarted = true;
        SdlStartPads();
    }
}

void SdlSkipPresent()
{
    // Keep the frame clock's phase when on time; restart it after a pause.
    // A present that waited for the display's refresh sets the phase itself;
    // one that came back well before the tick did not wait (a renderer that
    // claims vsync without it, as under Xvfb), and the clock keeps its phase.
    SdlClock::time_point now = SdlClock::now();
    SdlClock::time_point tick = g_video.lastPresent + g_video.framePeriod;
    bool waitedForRefresh = g_video.vsync && now >= tick - PresentLead() / 2;
    if (waitedForRefresh || now - tick > g_video.framePeriod || now < tick - g_video.framePeriod)
        g_video.lastPresent = now;
    else
        g_video.lastPresent = tick;
}

void SdlPollEvents()
{
    SdlDrainEvents();
    g_video.lastPoll = SdlClock::now();
    // A window that lost the focus after having had it holds the game
    // until it is active again (or closed).
    while (!g_video.closed && g_video.hadFocus && !g_video.focused) {
        if (g_video.exposed) SdlPresent();
        SDL_Event event;
        if (WaitEvent(&event, SdlClock::now() + std::chrono::milliseconds(250))) SdlHandleEvent(event);
        SdlDrainEvents();
    }
}

namespace {

void WaitUntil(SdlClock::time_point deadline, bool wakeOnInput)
{
    // SDL's wait reads the window system's queue before it sleeps, and
    // returns at once with anything already there. So the queue is drained
    // here only when it was not read a moment ago, and not again after a
    // wait that nothing broke: each read costs the window system a round of
    // calls, and a frame of the credits roll waits three times.
    bool queueRead = SdlClock::now() - g_video.lastPoll < std::chrono::milliseconds(1);
    for (;;) {
        bool input = false;
        if (!queueRead) {
            input = SdlDrainEvents();
            g_video.lastPoll = SdlClock::now();
        }
        queueRead = false;
        if (!g_video.closed && g_video.hadFocus && !g_video.focused) SdlPollEvents();
        if (g_video.closed || (wakeOnInput && input)) return;
        SdlClock::time_point now = SdlClock::now();
        bool showing = g_video.flipDue || g_video.exposed;
        if (showing && now >= SdlNextPresentTime()) {
            SdlPresent();
            showing = false;
            now = SdlClock::now();
        }
        if (now >= deadline) return;
        SdlClock::time_point wake = deadline;
        if (showing && SdlNextPresentTime() < wake) wake = SdlNextPresentTime();
        int ms = MillisecondsUntil(wake);
        if (ms <= 0) continue;
#ifdef __EMSCRIPTEN__
        SdlWebPlayArrivedPiece();
        if (SdlRunLoaderJobHere()) continue;  // the browser's loaders use the time a wait leaves
#endif
        SDL_Event event;
        if (WaitEvent(&event, wake)) {
            if (SdlHandleEvent(event) && wakeOnInput) {
                SdlDrainEvents();
                g_video.lastPoll = SdlClock::now();
                return;
            }
            continue;
        }
        // Nothing came. SDL counts whole milliseconds and may end the wait
        // up to one early: the rest is slept to the microsecond.
        queueRead = true;
        g_video.lastPoll = now = SdlClock::now();
        if (now < wake && wake - now < std::chrono::milliseconds(1)) std::this_thread::sleep_until(wake);
    }
}

}  // namespace

void SdlWaitUntil(SdlClock::time_point deadline, bool wakeOnInput)
{
    WaitUntil(deadline, wakeOnInput);
    // A timed wait (an answer held, a sound played to its end) is part of a
    // sequence the game plays by itself: a still picture counts as waiting
    // for the player only from its end on.
    if (!wakeOnInput) g_video.lastChange = SdlClock::now();
}

void SdlIdleWhileStill()
{
    // A picture unchanged this long is a screen waiting for the player.
    const SdlClock::duration stillAfter = std::chrono::seconds(1);
    // After a wake-up the screen gets a few passes to answer before the
    // next sleep, so that a second sleep in the same pass adds no latency.
    const SdlClock::duration answerTime = 3 * g_video.framePeriod;
    SdlClock::time_point now = SdlClock::now();
    if (g_video.closed || g_video.flipDue || g_video.exposed) return;
    if (now - g_video.lastChange < stillAfter || now - g_video.wokeAt < answerTime) return;
    // The loading screen counts its passes while files load: it keeps moving.
    if (SdlLoadersBusy()) return;
    // Input, the window and finished files all come as events; the screen
    // still gets a pass now and then.
    SDL_Event event;
    if (WaitEvent(&event, SdlClock::now() + std::chrono::seconds(5))) SdlHandleEvent(event);
    SdlDrainEvents();
    if (!g_video.closed && g_video.hadFocus && !g_video.focused) SdlPollEvents();
    g_video.lastPoll = g_video.wokeAt = g_video.pumpTick = SdlClock::now();
}

// ---- waits ------------------------------------------------------------------

int PumpMessages()
{
    if (g_toolHooks.beforePump) g_toolHooks.beforePump();
    if (!g_video.started || g_video.closed) return -1;
    SdlReleaseSeenLatches();

    SdlClock::time_point now = SdlClock::now();
    if (g_video.activity) {
        // The game drew or read input: let it run once per frame.
        g_video.activity = false;
        SdlClock::time_point tick = g_video.pumpTick + g_video.framePeriod;
        if (now >= tick + g_video.framePeriod) {
            g_video.pumpTick = now;
            SdlPollEvents();
        } else {
            SdlWaitUntil(tick, true);
            if (SdlClock::now() >= tick) g_video.pumpTick = tick;
        }
        if (!g_video.closed && (g_video.flipDue || g_video.exposed) && SdlClock::now() >= SdlNextPresentTime())
            SdlPresent();
        SdlReleaseUnusedImages();
        SdlIdleWhileStill();
    } else {
        // Pure computation: read the queue now and then, never sleep.
        if (now - g_video.lastPoll >= std::chrono::milliseconds(2)) SdlPollEvents();
        if (!g_video.closed && (g_video.flipDue || g_video.exposed) && now >= SdlNextPresentTime()) SdlPresent();
    }
    return g_video.closed ? -1 : 0;
}

void WaitMs(int ms)
{
    if (g_toolHooks.beforeWait) g_toolHooks.beforeWait(ms);
    if (!g_video.started || g_video.closed) return;
    if (ms < 0) ms = 0;
    SdlWaitUntil(SdlClock::now() + std::chrono::milliseconds(ms), false);
}

namespace {

void ShowBackScreen()
{
    if (!g_video.renderer) return;
    SdlFlipBackScreen();
    // Shown at the display's rate: wait for the frame tick, then present
    // (or only keep the beat when the picture is the same as before).
    SdlClock::time_point shownBefore = g_video.lastPresent;
    SdlClock::time_point due = SdlNextPresentTime();
    g_video.flipping = true;
    // SDL's waits count whole milliseconds and so end up to one late: wait
    // to a millisecond before the tick, then sleep the rest to the
    // microsecond, so that frames leave one display interval apart.
    const SdlClock::time_point waitEnd = due - std::chrono::milliseconds(1);
    const unsigned pressesBefore = g_video.presses.count;
    while (!g_video.closed && g_video.lastPresent == shownBefore && SdlClock::now() < waitEnd) {
        SdlWaitUntil(waitEnd, true);
        if (g_video.presses.count != pressesBefore && g_video.lastPresent == shownBefore) {
            // A press came while this frame waited for its tick: the screen
            // answers it in a frame drawn now and shown at that same tick,
            // rather than a frame later (a digit shows within a frame of
            // its press).
            g_video.flipping = false;
            g_video.pumpTick = g_video.lastPresent - g_video.framePeriod;
            return;
        }
    }
    if (!g_video.closed && g_video.lastPresent == shownBefore) std::this_thread::sleep_until(due);
    if (!g_video.closed && g_video.lastPresent == shownBefore) {
        if (g_video.flipDue || g_video.exposed)
            SdlPresent();
        else
            SdlSkipPresent();
    }
    g_video.flipping = false;
    // This frame is paced: the next PumpMessages need not wait for a tick
    // of its own (which could fall just before the next present and make it
    // late), nor for the tick this present came a little before.
    g_video.pumpTick = std::min(g_video.lastPresent, SdlClock::now()) - g_video.framePeriod;
    if (!g_video.closed) SdlIdleWhileStill();
}

}  // namespace

void FlipScreen()
{
#ifdef __EMSCRIPTEN__
    SdlWebBeforeFrame();
#endif
    ShowBackScreen();
#ifdef __EMSCRIPTEN__
    SdlWebAfterFrame();
#endif
    if (g_toolHooks.afterFlip) g_toolHooks.afterFlip();
}
