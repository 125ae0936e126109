// X11 guard of the SDL platform: a window destroyed from outside (as
// `xdotool windowclose` does, instead of asking politely the way a window
// manager does) counts as closed. Without this, the requests SDL keeps
// sending to the vanished window end the process through Xlib's default
// error handler.
#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
// (Elsewhere, as on Windows, the system's headers would clash with ours.)
#include <SDL_syswm.h>
#include <dlfcn.h>
#endif

#include "platform/platform_sdl_state.h"

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

typedef int (*ErrorHandler)(Display*, XErrorEvent*);
typedef ErrorHandler (*SetErrorHandler)(ErrorHandler);
typedef int (*Sync)(Display*, Bool);

void* g_xlib = nullptr;  // our own reference keeps Xlib loaded after SDL_Quit
SetErrorHandler g_setErrorHandler = nullptr;
Sync g_sync = nullptr;
Display* g_display = nullptr;
ErrorHandler g_previous = nullptr;
bool g_installed = false;
Window g_window = 0;
bool g_windowGone = false;

int OnXError(Display* display, XErrorEvent* error)
{
    if (g_window && (error->resourceid == g_window || g_windowGone)) {
        // Our window is gone: the game sees a closed window and ends.
        g_windowGone = true;
        g_video.closed = true;
        return 0;
    }
    return g_previous ? g_previous(display, error) : 0;
}

}  // namespace

// Installed before SDL starts its video, so SDL keeps our handler as the one
// it hands errors on to, and restores it when it quits.
void SdlGuardX11()
{
    if (g_installed) return;
    if (!g_xlib) g_xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (!g_xlib) return;
    g_setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(g_xlib, "XSetErrorHandler"));
    g_sync = reinterpret_cast<Sync>(dlsym(g_xlib, "XSync"));
    if (!g_setErrorHandler || !g_sync) return;
    g_previous = g_setErrorHandler(OnXError);
    g_installed = true;
}

void SdlWatchX11Window()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!g_installed || !SDL_GetWindowWMInfo(g_video.window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_display = info.info.x11.display;
    g_window = info.info.x11.window;
    g_windowGone = false;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // to see the window's DestroyNotify
}

bool SdlX11WindowDestroyed(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || !g_window || !event.syswm.msg) return false;
    const SDL_SysWMmsg* msg = event.syswm.msg;
    if (msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& xevent = msg->msg.x11.event;
    if (xevent.type != DestroyNotify || xevent.xdestroywindow.window != g_window) return false;
    g_windowGone = true;
    return true;
}

// Called once SDL has destroyed its window and before SDL_Quit: the
// answers to requests about a window that was already gone arrive here,
// while our handler still takes them.
void SdlSettleX11()
{
    if (g_installed && g_display && g_windowGone) g_sync(g_display, False);
}

// Called after SDL_Quit: errors go on to the previous handler again.
void SdlForgetX11Window()
{
    g_window = 0;
    g_display = nullptr;
    g_windowGone = false;
}

#else

void SdlGuardX11() {}
void SdlWatchX11Window() {}
bool SdlX11WindowDestroyed(const SDL_Event&) { return false; }
void SdlSettleX11() {}
void SdlForgetX11Window() {}

#endif
