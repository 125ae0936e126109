// SDL implementation of platform.h: start and end, the window with its
// renderer and its two screen textures, and the time.
#include <SDL_image.h>
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <glob.h>
#include <link.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/platform_sdl_pad.h"
#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

SdlVideo g_video;

namespace {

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
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    return true;  // Windows draws through Direct3D, the browser through WebGL, a GPU or not
#else
    glob_t found;
    bool any = glob("/dev/dri/renderD*", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
#endif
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
#ifdef __EMSCRIPTEN__
            g_video.vsync = false;  // the page shows the canvas at the browser's refresh: a present never waits for it
#endif
            return true;
        }
        SDL_DestroyRenderer(renderer);
    }
    return false;
}

bool CreateScreens()
{
    SDL_Texture* screen =
        SDL_CreateTexture(g_video.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, GameWidth, GameHeight);
    if (!screen) return false;
    SDL_SetTextureScaleMode(screen, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(screen, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(g_video.renderer, screen);
    SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_video.renderer);
    g_video.screen = screen;
    return true;
}

void DestroyVideo()
{
    if (g_video.screen) SDL_DestroyTexture(g_video.screen);
    g_video.screen = nullptr;
    if (g_video.renderer) SDL_DestroyRenderer(g_video.renderer);
    g_video.renderer = nullptr;
    if (g_video.window) SDL_DestroyWindow(g_video.window);
    g_video.window = nullptr;
}

// A start that failed: the loaders stop, and what they loaded goes.
void AbandonStart()
{
    SdlStopLoaders();
    SdlReleaseResources();
    SdlCloseAudio();
    IMG_Quit();
    SDL_Quit();
}

}  // namespace

// ---- start and end ----------------------------------------------------------

void SetWindowedMode(int windowed)
{
    g_video.windowed = windowed != 0;
#ifdef __EMSCRIPTEN__
    if (g_video.window) SdlWebSetFullscreen(!g_video.windowed);
#else
    if (g_video.window) SDL_SetWindowFullscreen(g_video.window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
#endif
}

int StartPlatform()
{
    if (g_video.started) return 0;
    // The loaders first: pictures asked for already decode while SDL starts
    // and the window is made.
    StartLoading();
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SdlGuardX11();
    bool softwareOnly = ChooseSoftwareDrawing();
    SdlBeginFontSearch();
    const bool sdlStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!SdlStartupChecks(sdlStarted)) {
        AbandonStart();
        return -1;
    }
    // The sound device before the window: sounds asked for already are
    // checked while the window is made.
    SdlOpenAudio();  // no sound device: the game runs silent
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        g_res.soundDecided = true;
    }
    g_res.done.notify_all();

#ifdef __EMSCRIPTEN__
    // The page scales the 640 x 480 canvas to the browser's window itself.
    Uint32 flags = 0;
    g_video.windowed = true;  // full screen waits for the player's own press
#else
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (!g_video.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
    g_video.window = SDL_CreateWindow(g_video.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, GameWidth,
                                      GameHeight, flags);
    if (!g_video.window || !CreateRenderer(softwareOnly) || !CreateScreens()) {
        std::fprintf(stderr, "keldrum: the window could not be made: %s\n", SDL_GetError());
        DestroyVideo();
        SdlReleaseText();
        TTF_Quit();
        AbandonStart();
        return -1;
    }
    SDL_SetWindowMinimumSize(g_video.window, GameWidth / 4, GameHeight / 4);
    SdlWatchX11Window();
    SDL_StopTextInput();
    ReadDisplayRate();

    SdlTargetBackScreen();
    g_video.closed = false;
    g_video.hadFocus = false;
    g_video.focused = false;
    g_video.flipDue = true;
    g_video.exposed = true;
    g_video.activity = false;
    for (SdlLatch& latch : g_video.latches)
        latch = SdlLatch();
    g_video.presses = KeptPresses{};
    g_video.pressSeen = false;
    g_video.padsStarted = false;
    g_video.blend = 255;
    const char* presentLog = std::getenv("KELDRUM_PRESENT_LOG");
    if (presentLog && *presentLog && !g_video.presentLog) {
        g_video.presentLog = std::fopen(presentLog, "w");
        if (g_video.presentLog) std::setvbuf(g_video.presentLog, nullptr, _IOLBF, 0);
    }
    SdlClock::time_point now = SdlClock::now();
    g_video.pumpTick = g_video.lastPoll = g_video.lastChange = now;
    g_video.lastPresent = now - g_video.framePeriod;  // nothing shown yet: the first picture goes up at once
    g_video.wokeAt = now;
    Uint32 wake = SDL_RegisterEvents(1);
    g_video.wakeEvent = wake == static_cast<Uint32>(-1) ? 0 : wake;
    g_random.seed(static_cast<unsigned>(std::time(nullptr)));  // RandomUpTo's (platform_rules.cpp)
    SDL_ShowCursor(g_video.cursorVisible ? SDL_ENABLE : SDL_DISABLE);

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
    const bool soundLeftOpen = SdlCloseAudio();
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SdlClosePads();
    DestroyVideo();
    SdlSettleX11();
    if (soundLeftOpen)
        SDL_QuitSubSystem(SDL_INIT_EVERYTHING & ~SDL_INIT_AUDIO);
    else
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

void SetLogOutput(int on) { SDL_LogSetAllPriority(on ? SDL_LOG_PRIORITY_INFO : SDL_LOG_PRIORITY_CRITICAL); }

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

// ---- time -------------------------------------------------------------------

long long CurrentTimeSeconds()
{
    if (g_toolHooks.clockSeconds) return g_toolHooks.clockSeconds();
    return static_cast<long long>(std::time(nullptr));
}
