// Input hooks of the SDL platform for its tests (platform_sdl_probe.h):
// events queued as the window system would deliver them.
#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

// Builds SDL events by hand and pushes them onto SDL's own queue, where they wait for the next
// read of events. Each event starts zeroed; button, key and window-close events carry the game
// window's id, or 0 while there is no window. Resizing and pointer moves go through SDL's window
// calls instead and do nothing without a window.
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
    // Escape is the fallback: a key that passes none of the tests below is still queued, as
    // Escape.
    SDL_Scancode place = SDL_SCANCODE_ESCAPE;
    if (key == KeySpace) place = SDL_SCANCODE_SPACE;
    if (key == KeyReturn) place = SDL_SCANCODE_RETURN;
    if (key == KeyBackspace) place = SDL_SCANCODE_BACKSPACE;
    if (key == KeyH) place = SDL_SCANCODE_H;
    if (key == KeyS) place = SDL_SCANCODE_S;
    if (key == KeyC) place = SDL_SCANCODE_C;
    if (key == KeyDigit0) place = SDL_SCANCODE_0;
    // SDL numbers the digit scancodes 1 to 9 and then 0, so 0 has its own line above. KeyDigit0 +
    // 3 gives SDL_SCANCODE_1 + 2, which is SDL_SCANCODE_3.
    if (key > KeyDigit0 && key <= KeyDigit0 + 9) place = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - KeyDigit0 - 1));
    event.key.keysym.scancode = place;
    event.key.keysym.sym = SDL_GetKeyFromScancode(place);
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

void SdlProbeQueueClose()
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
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
