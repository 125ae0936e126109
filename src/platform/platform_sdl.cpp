// SDL implementation of platform.h: start and end, the window, events,
// pacing, input, time and randomness. Drawing and text live in
// platform_sdl_draw.cpp, loading in platform_sdl_load.cpp and sound in
// platform_sdl_sound.cpp.
//
// Pacing: screens poll with no pause of their own, so the platform paces
// them. PumpMessages sleeps until the next frame tick when the game drew on
// the front screen or read input since the previous call; a loop that only
// computes and pumps is not slowed. The window is repainted from the front
// screen at most once per frame, and only when something changed. Once the
// picture has stayed the same for a while, the wait between passes lasts
// until an event comes (see SdlIdleWhileStill).
#include <SDL_image.h>
#include <dlfcn.h>
#include <glob.h>
#include <link.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

SdlVideo g_video;

namespace {

std::mt19937 g_random(static_cast<unsigned>(std::time(nullptr)));

// How early a present may come relative to its frame tick. With vsync the
// present itself blocks until the display's refresh, so it is started a
// little before the tick.
SdlClock::duration PresentLead()
{
    return g_video.vsync ? std::chrono::milliseconds(4) : std::chrono::milliseconds(2);
}

// Where the 640 x 480 picture sits in an area of the given size: as large
// as fits, aspect kept, centred.
SDL_Rect LetterboxRect(int width, int height)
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

// The key of platform.h that each latch keeps presses of (0: none).
int KeyOfLatch(int which)
{
    switch (which) {
    case LatchLeft: return KeyLeftButton;
    case LatchEscape: return KeyEscape;
    case LatchSpace: return KeySpace;
    case LatchReturn: return KeyReturn;
    case LatchBackspace: return KeyBackspace;
    case LatchH: return KeyH;
    case LatchS: return KeyS;
    case LatchC: return KeyC;
    default: break;
    }
    if (which >= LatchDigit0 && which < LatchDigit0 + 10) return KeyDigit0 + (which - LatchDigit0);
    return 0;
}

void Latch(int which)
{
    SdlLatch& latch = g_video.latches[which];
    latch.down = true;
    latch.seen = false;
    latch.spent = false;
    latch.press = ++g_video.pressCount;
    latch.at = SdlClock::now();
    int key = KeyOfLatch(which);
    if (key == 0) return;
    g_video.kept.push_back(SdlKeptPress{key, which, latch.press});
    while (g_video.kept.size() > PressesKept) g_video.kept.pop_front();
}

bool AmongKeys(int key, const int* keys, int count)
{
    if (!keys) return true;
    for (int i = 0; i < count; ++i) {
        if (keys[i] == key) return true;
    }
    return false;
}

// A press not read within a moment is dropped: a click made during a long
// wait does not act on the next screen.
bool ReadLatch(int which)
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

void ReleaseSeenLatches()
{
    for (SdlLatch& latch : g_video.latches) {
        if (latch.seen) latch.down = false;
    }
}

void MarkClosed()
{
    if (g_video.closed) return;
    g_video.closed = true;
    if (g_video.window) SDL_HideWindow(g_video.window);
    SdlHaltAllSound();
    SdlCancelLoading();
}

void OpenJoystick(int index)
{
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    if (stick) g_video.joysticks.push_back(stick);
}

void CloseJoystick(SDL_JoystickID id)
{
    for (size_t i = 0; i < g_video.joysticks.size(); ++i) {
        if (SDL_JoystickInstanceID(g_video.joysticks[i]) == id) {
            SDL_JoystickClose(g_video.joysticks[i]);
            g_video.joysticks.erase(g_video.joysticks.begin() + i);
            return;
        }
    }
}

// Returns true for a press or release, the events that end a wait early.
bool HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        MarkClosed();
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            MarkClosed();
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            g_video.hadFocus = true;
            g_video.focused = true;
            g_video.exposed = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            g_video.focused = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            g_video.exposed = true;
            break;
        default:
            break;
        }
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) Latch(LatchLeft);
        if (event.button.button == SDL_BUTTON_RIGHT) Latch(LatchRight);
        g_video.pressSeen = true;
        return true;
    case SDL_KEYDOWN:
        if (event.key.repeat) return false;
        if (SdlWindowKey(event.key)) return false;  // the player's window and sound keys
        SdlLatchGameKey(event.key.keysym);
        g_video.pressSeen = true;
        return true;
    case SDL_JOYBUTTONDOWN:
        g_video.pressSeen = true;
        return true;
    case SDL_MOUSEBUTTONUP:
    case SDL_KEYUP:
    case SDL_JOYBUTTONUP:
        return true;
    case SDL_JOYDEVICEADDED:
        OpenJoystick(event.jdevice.which);
        return false;
    case SDL_JOYDEVICEREMOVED:
        CloseJoystick(event.jdevice.which);
        return false;
    case SDL_SYSWMEVENT:
        if (SdlX11WindowDestroyed(event)) MarkClosed();
        return false;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        g_video.exposed = true;
        return false;
    default:
        return false;
    }
}

// Reads everything queued; true if a press or release was among it.
bool DrainEvents()
{
    bool input = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (HandleEvent(event)) input = true;
    }
    return input;
}

int MillisecondsUntil(SdlClock::time_point when)
{
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(when - SdlClock::now());
    if (left.count() <= 0) return 0;
    return static_cast<int>((left.count() + 999) / 1000);
}

bool AnythingHeld()
{
    if (SDL_GetMouseState(nullptr, nullptr) != 0) return true;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int i = 0; i < count; ++i) {
        if (keys[i]) return true;
    }
    for (SDL_Joystick* stick : g_video.joysticks) {
        int buttons = SDL_JoystickNumButtons(stick);
        for (int b = 0; b < buttons; ++b) {
            if (SDL_JoystickGetButton(stick, b)) return true;
        }
    }
    return false;
}

void ReadDisplayRate()
{
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(g_video.window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return;
    if (mode.refresh_rate >= 30 && mode.refresh_rate <= 240)
        g_video.framePeriod = std::chrono::microseconds(1000000 / mode.refresh_rate);
}

// True when an OpenGL renderer runs on a CPU rasterizer (llvmpipe and the
// like, as under Xvfb or in a virtual machine): SDL's own software renderer
// draws this game's picture copies for a fraction of the cost.
bool OnSoftwareGl(const SDL_RendererInfo& info)
{
    if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    typedef const unsigned char* (*GetString)(unsigned int);
    GetString getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const char* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    if (!name) return false;
    const char* cpuRasterizers[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    for (const char* cpu : cpuRasterizers) {
        if (SDL_strstr(name, cpu)) return true;
    }
    return false;
}

#if defined(__SANITIZE_ADDRESS__)
int KeepLoaded(struct dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && *info->dlpi_name) {
        void* library = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        if (library) dlclose(library);  // the mark stays; only our extra reference goes
    }
    return 0;
}
#endif

// In a build with the leak check, every library loaded so far stays loaded
// to the end: a GL driver unloaded at SDL_Quit would leave the memory it
// keeps for itself unreachable, and the check would report it as a leak of
// ours. Our own code is not in a library, so nothing of ours is covered.
void KeepLibrariesLoaded()
{
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(KeepLoaded, nullptr);
#endif
}

bool GpuRenderNodePresent()
{
    glob_t found;
    bool any = glob("/dev/dri/renderD*", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

// Without a GPU, OpenGL could only run on a CPU rasterizer, which the check
// in CreateRenderer would then throw away: draw in software from the start,
// so the GL stack is never loaded. The same when SDL_RENDER_DRIVER asks for
// software drawing: the window is then shown through X shared memory too,
// not through a GL texture. True when software drawing was chosen.
bool ChooseSoftwareDrawing()
{
    const char* chosenDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosenDriver && *chosenDriver && SDL_strcasecmp(chosenDriver, "software") != 0) return false;
    if (!(chosenDriver && *chosenDriver) && GpuRenderNodePresent()) return false;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return true;
}

bool CreateRenderer(bool softwareOnly)
{
    const char* chosenDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const Uint32 tries[] = {
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE,
        SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE,
    };
    for (Uint32 flags : tries) {
        if (softwareOnly && !(flags & SDL_RENDERER_SOFTWARE)) continue;
        SDL_Renderer* renderer = SDL_CreateRenderer(g_video.window, -1, flags);
        if (!renderer) continue;
        KeepLibrariesLoaded();
        SDL_RendererInfo info;
        bool usable = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
        if (usable && !(chosenDriver && *chosenDriver) && OnSoftwareGl(info)) {
            // Draw in software and show the window through X shared memory
            // rather than through the emulated GPU.
            SDL_DestroyRenderer(renderer);
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(g_video.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            if (!renderer) continue;
            usable = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
        }
        if (usable) {
            g_video.renderer = renderer;
            g_video.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            return true;
        }
        SDL_DestroyRenderer(renderer);
    }
    return false;
}

bool CreateScreens()
{
    for (int i = 0; i < 2; ++i) {
        SDL_Texture* screen = SDL_CreateTexture(g_video.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_TARGET, GameWidth, GameHeight);
        if (!screen) return false;
        SDL_SetTextureScaleMode(screen, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(screen, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(g_video.renderer, screen);
        SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 0, 255);
        SDL_RenderClear(g_video.renderer);
        g_video.screens[i] = screen;
    }
    return true;
}

void DestroyVideo()
{
    for (SDL_Texture*& screen : g_video.screens) {
        if (screen) SDL_DestroyTexture(screen);
        screen = nullptr;
    }
    if (g_video.renderer) SDL_DestroyRenderer(g_video.renderer);
    g_video.renderer = nullptr;
    if (g_video.window) SDL_DestroyWindow(g_video.window);
    g_video.window = nullptr;
}

}  // namespace

// ---- shared helpers ---------------------------------------------------------

void SdlPressLatch(int which)
{
    Latch(which);
}

bool SdlReadLatch(int which)
{
    return ReadLatch(which);
}

bool SdlLatchSpent(int which)
{
    return g_video.latches[which].spent;
}

SdlClock::time_point SdlNextPresentTime()
{
    SdlClock::time_point next = g_video.lastPresent + g_video.framePeriod - PresentLead();
    SdlClock::time_point clearShown;
    if (!g_video.exposed && SdlHoldingBareClear(&clearShown) && clearShown > next) next = clearShown;
    return next;
}

void SdlSelectRenderTarget()
{
    if (!g_video.renderer) return;
    SDL_SetRenderTarget(g_video.renderer, g_video.screens[g_video.drawTarget]);
}

void SdlNoteFrontDrawn()
{
    g_video.frontDirty = true;
    g_video.activity = true;
}

void SdlPresent()
{
    if (!g_video.renderer || g_video.closed) return;
    const bool holding = SdlHoldingBareClear(nullptr);
    if (holding) {
        // The picture before the clear is still on the front screen: only
        // a window that needs repainting gets it again.
        if (!g_video.exposed) return;
    } else if (!SdlSettleFront() && !g_video.exposed) {
        g_video.frontDirty = false;  // the same frame again: nothing to show
        return;
    }
    SDL_Renderer* renderer = g_video.renderer;
    SDL_SetRenderTarget(renderer, nullptr);
    int width = GameWidth, height = GameHeight;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_Rect rect = LetterboxRect(width, height);
    if (rect.w != width || rect.h != height) {  // black bars around the picture
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_Texture* front = g_video.screens[FrontScreen];
    SDL_SetTextureBlendMode(front, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(front, 255);
    SDL_RenderCopy(renderer, front, nullptr, &rect);
    SDL_RenderPresent(renderer);
    if (g_video.presentLog) {
        // microseconds on the steady clock, and F for a FlipScreen frame, R for a repaint
        long long us = std::chrono::duration_cast<std::chrono::microseconds>(
                           SdlClock::now().time_since_epoch()).count();
        std::fprintf(g_video.presentLog, "%lld %c\n", us, g_video.flipping ? 'F' : 'R');
    }
    SdlSelectRenderTarget();
    g_video.frontDirty = holding;  // the clear is still to come, should it stand
    g_video.exposed = false;
    g_video.lastChange = SdlClock::now();
    SdlSkipPresent();
    // Pads are looked for once the first picture is up (the search takes a
    // while); no pads is fine.
    if (!g_video.padsStarted) {
        g_video.padsStarted = true;
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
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
    DrainEvents();
    g_video.lastPoll = SdlClock::now();
    // A window that lost the focus after having had it holds the game
    // until it is active again (or closed).
    while (!g_video.closed && g_video.hadFocus && !g_video.focused) {
        if (g_video.exposed) SdlPresent();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 250)) HandleEvent(event);
        DrainEvents();
    }
}

void SdlWaitUntil(SdlClock::time_point deadline, bool wakeOnInput)
{
    for (;;) {
        bool input = DrainEvents();
        if (!g_video.closed && g_video.hadFocus && !g_video.focused) SdlPollEvents();
        g_video.lastPoll = SdlClock::now();
        if (g_video.closed || (wakeOnInput && input)) return;
        SdlClock::time_point now = SdlClock::now();
        bool showing = g_video.frontDirty || g_video.exposed;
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
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms) && HandleEvent(event) && wakeOnInput) {
            DrainEvents();
            return;
        }
    }
}

void SdlIdleWhileStill()
{
    // A picture unchanged this long is a screen waiting for the player.
    const SdlClock::duration stillAfter = std::chrono::seconds(1);
    // After a wake-up the screen gets a few passes to answer before the
    // next sleep, so that a second sleep in the same pass adds no latency.
    const SdlClock::duration answerTime = 3 * g_video.framePeriod;
    SdlClock::time_point now = SdlClock::now();
    if (g_video.closed || g_video.frontDirty || g_video.exposed) return;
    if (now - g_video.lastChange < stillAfter || now - g_video.wokeAt < answerTime) return;
    // The loading screen counts its passes while files load: it keeps moving.
    if (SdlLoadersBusy()) return;
    // Input, the window and finished files all come as events; the screen
    // still gets a pass now and then.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 5000)) HandleEvent(event);
    DrainEvents();
    if (!g_video.closed && g_video.hadFocus && !g_video.focused) SdlPollEvents();
    g_video.lastPoll = g_video.wokeAt = g_video.pumpTick = SdlClock::now();
}

// ---- start and end ----------------------------------------------------------

void SetWindowedMode(int windowed)
{
    g_video.windowed = windowed != 0;
    if (g_video.window)
        SDL_SetWindowFullscreen(g_video.window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int StartPlatform()
{
    if (g_video.started) return 0;
    // Pictures and sounds come and go in blocks of a megabyte or so: such
    // blocks are always mapped on their own, so that each goes back to the
    // system when it is freed rather than staying in the heap. (The
    // allocator would otherwise raise this bound as the first ones are freed.)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SdlGuardX11();
    bool softwareOnly = ChooseSoftwareDrawing();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "keldrum: no display to open the window on: %s\n", SDL_GetError());
        return -1;
    }
    if (!SdlStartupChecks()) {
        SDL_Quit();
        return -1;
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (!g_video.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_video.window = SDL_CreateWindow(g_video.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, GameWidth, GameHeight, flags);
    if (!g_video.window || !CreateRenderer(softwareOnly) || !CreateScreens()) {
        std::fprintf(stderr, "keldrum: the window could not be made: %s\n", SDL_GetError());
        DestroyVideo();
        SdlReleaseText();
        TTF_Quit();
        SDL_Quit();
        return -1;
    }
    SDL_SetWindowMinimumSize(g_video.window, GameWidth / 4, GameHeight / 4);
    SdlWatchX11Window();
    SDL_StopTextInput();
    ReadDisplayRate();

    g_video.drawTarget = FrontScreen;
    SdlSelectRenderTarget();
    g_video.closed = false;
    g_video.hadFocus = false;
    g_video.focused = false;
    g_video.frontDirty = true;
    g_video.exposed = true;
    g_video.activity = false;
    for (SdlLatch& latch : g_video.latches) latch = SdlLatch();
    g_video.kept.clear();
    g_video.pressSeen = false;
    g_video.padsStarted = false;
    g_video.blend = 255;
    const char* presentLog = std::getenv("KELDRUM_PRESENT_LOG");
    if (presentLog && *presentLog && !g_video.presentLog) {
        g_video.presentLog = std::fopen(presentLog, "w");
        if (g_video.presentLog) std::setvbuf(g_video.presentLog, nullptr, _IOLBF, 0);
    }
    SdlClock::time_point now = SdlClock::now();
    g_video.pumpTick = g_video.lastPresent = g_video.lastPoll = g_video.lastChange = now;
    g_video.wokeAt = now;
    Uint32 wake = SDL_RegisterEvents(1);
    g_video.wakeEvent = wake == static_cast<Uint32>(-1) ? 0 : wake;
    g_random.seed(static_cast<unsigned>(std::time(nullptr)));
    SDL_ShowCursor(g_video.cursorVisible ? SDL_ENABLE : SDL_DISABLE);

    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SdlOpenAudio();  // no sound device: the game runs silent
    SdlStartLoaders();
    g_video.started = true;
    return 0;
}

void EndPlatform()
{
    if (!g_video.started) return;
    SdlStopLoaders();
    KeepLibrariesLoaded();
    g_video.wakeEvent = 0;
    SdlReleaseDrawing();
    SdlReleaseResources();
    SdlCloseAudio();
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    for (SDL_Joystick* stick : g_video.joysticks) SDL_JoystickClose(stick);
    g_video.joysticks.clear();
    DestroyVideo();
    SdlSettleX11();
    SDL_Quit();
    SdlForgetX11Window();
    if (g_video.presentLog) std::fclose(g_video.presentLog);
    g_video.presentLog = nullptr;
    g_video.started = false;
    g_video.closed = true;
}

void SetWindowTitle(const char* utf8Title)
{
    g_video.title = utf8Title ? utf8Title : "";
    if (g_video.window) SDL_SetWindowTitle(g_video.window, g_video.title.c_str());
}

void SetLogOutput(int on)
{
    SDL_LogSetAllPriority(on ? SDL_LOG_PRIORITY_INFO : SDL_LOG_PRIORITY_CRITICAL);
}

void SetMidiPlaybackMode(int)
{
    // MIDI always plays through SDL_mixer's synthesizer and a SoundFont.
}

void SetCursorVisible(int visible)
{
    g_video.cursorVisible = visible != 0;
    if (g_video.started) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void ExitProgram(int status)
{
    EndPlatform();
    std::exit(status);
}

// ---- input and time ---------------------------------------------------------

int PumpMessages()
{
    if (!g_video.started || g_video.closed) return -1;
    ReleaseSeenLatches();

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
        if (!g_video.closed && (g_video.frontDirty || g_video.exposed) &&
            SdlClock::now() >= SdlNextPresentTime())
            SdlPresent();
        SdlReleaseUnusedImages();
        SdlIdleWhileStill();
    } else {
        // Pure computation: read the queue now and then, never sleep.
        if (now - g_video.lastPoll >= std::chrono::milliseconds(2)) SdlPollEvents();
        if (!g_video.closed && (g_video.frontDirty || g_video.exposed) && now >= SdlNextPresentTime())
            SdlPresent();
    }
    return g_video.closed ? -1 : 0;
}

int GetMouseButtons()
{
    g_video.activity = true;
    if (!g_video.started) return 0;
    Uint32 state = SDL_GetMouseState(nullptr, nullptr);
    int buttons = 0;
    // Both are read, so a press held through a read counts as seen.
    bool left = ReadLatch(LatchLeft) | ((state & SDL_BUTTON_LMASK) != 0);
    if (left && !g_video.latches[LatchLeft].spent) buttons |= MouseLeft;
    if (ReadLatch(LatchRight) | ((state & SDL_BUTTON_RMASK) != 0)) buttons |= MouseRight;
    return buttons;
}

void GetMousePosition(int* x, int* y)
{
    g_video.activity = true;
    int mx = 0, my = 0;
    if (g_video.started) SDL_GetMouseState(&mx, &my);
    int width = GameWidth, height = GameHeight;
    if (g_video.window) SDL_GetWindowSize(g_video.window, &width, &height);
    SDL_Rect rect = LetterboxRect(width, height);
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
    g_video.activity = true;
    for (auto it = g_video.kept.begin(); it != g_video.kept.end(); ++it) {
        if (!AmongKeys(it->key, keys, count)) continue;
        SdlKeptPress taken = *it;
        g_video.kept.erase(it);
        // Acted on: if it is the key's latest press, it never reads as down again.
        SdlLatch& latch = g_video.latches[taken.latch];
        if (latch.press == taken.number) {
            latch.spent = true;
            latch.down = false;
        }
        return taken.key;
    }
    return -1;
}

void DropPresses(const int* keys, int count)
{
    for (auto it = g_video.kept.begin(); it != g_video.kept.end();) {
        if (AmongKeys(it->key, keys, count))
            it = g_video.kept.erase(it);
        else
            ++it;
    }
}

void WaitMs(int ms)
{
    if (!g_video.started || g_video.closed) return;
    if (ms < 0) ms = 0;
    SdlWaitUntil(SdlClock::now() + std::chrono::milliseconds(ms), false);
}

void WaitAnyInput()
{
    if (!g_video.started) return;
    while (!g_video.closed && AnythingHeld())
        SdlWaitUntil(SdlClock::now() + g_video.framePeriod, true);
    g_video.pressSeen = false;
    while (!g_video.closed && !g_video.pressSeen)
        SdlWaitUntil(SdlClock::now() + std::chrono::seconds(1), true);  // a press ends it at once
}

int RandomUpTo(int n)
{
    if (n <= 0) return 0;
    std::uniform_int_distribution<int> pick(0, n);
    return pick(g_random);
}

long long CurrentTimeSeconds()
{
    return static_cast<long long>(std::time(nullptr));
}

// ---- test input -------------------------------------------------------------

void SdlInjectClick()
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    SDL_PushEvent(&event);
}
