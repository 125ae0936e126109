// SDL implementation of platform.h: the checks that stop the game at
// start-up, with a message on stderr, rather than let it run in a state the
// player cannot use (no window on any display, no font to draw text with).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform_sdl_state.h"

namespace {

// True when the environment names the driver in SDL_VIDEODRIVER (a single
// name or a comma-separated list).
bool DriverAskedFor(const char* driver)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !driver) return false;
    const size_t length = std::strlen(driver);
    for (const char* p = asked; *p;) {
        const char* end = std::strchr(p, ',');
        size_t size = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (size == length && SDL_strncasecmp(p, driver, length) == 0) return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

}  // namespace

bool SdlStartupChecks()
{
    // With no display SDL falls back to drivers that draw nowhere; the game
    // would sit on a window nobody sees. They are fine when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
    if (!driver || (invisible && !DriverAskedFor(driver))) {
        std::fprintf(stderr,
                     "keldrum: no display to open the window on (is DISPLAY or WAYLAND_DISPLAY set?)\n");
        return false;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "keldrum: the font library could not start: %s\n", TTF_GetError());
        return false;
    }
    if (!SdlOpenDefaultFont()) {
        std::fprintf(stderr,
                     "keldrum: no font to draw the game's text: media/VL-Gothic-Regular.ttf %s "
                     "and fontconfig knows no other face that can draw it\n",
                     g_text.shippedProblem.empty() ? "cannot be opened" : g_text.shippedProblem.c_str());
        TTF_Quit();
        return false;
    }
    return true;
}
