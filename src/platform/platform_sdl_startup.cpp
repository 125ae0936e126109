// SDL implementation of platform.h: the checks that stop the game at
// start-up, with a message on stderr, rather than let it run in a state the
// player cannot use (no window on any display, no font to draw text with).
// The font is looked for while SDL starts; the display is checked first.
// And the message box that tells a player without a terminal.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "platform/platform_sdl_state.h"

namespace {

struct FontSearch {
    std::thread thread;
    bool found = false;
    std::string libraryProblem;  // why the font library did not start
};
FontSearch g_fontSearch;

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

// The font is looked for on a thread of its own while SDL connects to the
// display: opening the shipped face and trying it on a line of the game's
// text takes a while, and nothing else uses the font library meanwhile.
void SdlBeginFontSearch()
{
    g_fontSearch.found = false;
    g_fontSearch.libraryProblem.clear();
    auto search = [] {
        if (TTF_Init() != 0)
            g_fontSearch.libraryProblem = TTF_GetError();  // SDL's error texts are per thread
        else
            g_fontSearch.found = SdlOpenDefaultFont();
    };
#ifdef __EMSCRIPTEN__
    search();  // no threads in the browser
#else
    g_fontSearch.thread = std::thread([search] {
        search();
        // A face that cannot be read leaves SDL's error text of this
        // thread behind, which only threads SDL started free by themselves.
        SDL_TLSCleanup();
    });
#endif
}

bool SdlStartupChecks(bool sdlStarted)
{
    // SDL's reason, read on this thread before anything else can replace it.
    const std::string sdlProblem = sdlStarted ? "" : SDL_GetError();
    if (g_fontSearch.thread.joinable()) g_fontSearch.thread.join();
    bool ready = sdlStarted;
    if (!sdlStarted) {
        std::fprintf(stderr, "keldrum: no display to open the window on: %s\n", sdlProblem.c_str());
    } else {
        // With no display SDL falls back to drivers that draw nowhere; the
        // game would sit on a window nobody sees. They are fine when asked for.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool invisible =
            driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
        if (!driver || (invisible && !DriverAskedFor(driver))) {
            std::fprintf(stderr, "keldrum: no display to open the window on (is DISPLAY or WAYLAND_DISPLAY set?)\n");
            ready = false;
        } else if (!g_fontSearch.libraryProblem.empty()) {
            std::fprintf(stderr, "keldrum: the font library could not start: %s\n",
                         g_fontSearch.libraryProblem.c_str());
            ready = false;
        } else if (!g_fontSearch.found) {
            std::fprintf(stderr,
                         "keldrum: no font to draw the game's text: media/VL-Gothic-Regular.ttf %s "
                         "and fontconfig knows no other face that can draw it\n",
                         g_text.shippedProblem.empty() ? "cannot be opened" : g_text.shippedProblem.c_str());
            ready = false;
        }
    }
    if (!ready) {
        SdlReleaseText();
        if (TTF_WasInit()) TTF_Quit();
    }
    return ready;
}

void ShowMessageBox(const char* utf8Title, const char* utf8Text)
{
    const char* off = std::getenv("KELDRUM_NO_MESSAGE_BOX");
    if ((off && *off) || isatty(fileno(stderr))) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, utf8Title, utf8Text, g_video.window);
}
