// Input hooks of the SDL platform for its tests (platform_sdl_probe.h):
// events queued as the window system would deliver them.
#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

void SdlProbeQueueButton(int button, int down)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = g_video.window ? SDL_GetWindowID(g_video.window) : 0;
    event.button.button = button == MouseRight ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    SDL_PushEvent(&event);
}

void SdlProbeQueueKey(int key, int down)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = g_video.window ? SDL_GetWindowID(g_video.window) : 0;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key == KeySpace ? SDL_SCANCODE_SPACE : SDL_SCANCODE_ESCAPE;
    event.key.keysym.sym = key == KeySpace ? SDLK_SPACE : SDLK_ESCAPE;
    SDL_PushEvent(&event);
}

void SdlProbeResizeWindow(int width, int height)
{
    if (g_video.window) SDL_SetWindowSize(g_video.window, width, height);
}

void SdlProbeMovePointer(int windowX, int windowY)
{
    if (g_video.window) SDL_WarpMouseInWindow(g_video.window, windowX, windowY);
}

void SdlProbeCloseWindow()
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = g_video.window ? SDL_GetWindowID(g_video.window) : 0;
    SDL_PushEvent(&event);
}
