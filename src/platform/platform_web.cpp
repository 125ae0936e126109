// SDL implementation of platform.h, the browser's side: media files fetched
// over the network as the game asks for them, the player's files kept in
// the browser's storage, the clipboard and the page's full screen. The
// script ahead of the program (tools/web/pre.js) holds the fetches and the
// storage; the program asks it here. The game's thread is the page's only
// one: every wait yields to the browser (Asyncify), and the fetches, the
// storage and the sound device run while it does.
#include <emscripten.h>

#include "platform/platform_sdl_state.h"

namespace {

// 0 not yet in, 1 in (or failed: its placeholder is gone), -1 no file the page fetches.
EM_JS(int, WebFileState, (const char* path), { return Module.keldrumFiles.state(UTF8ToString(path)); });
EM_JS(void, WebWantFile, (const char* path), { Module.keldrumFiles.want(UTF8ToString(path)); });

// The player's files (under $HOME, where the page mounts the browser's
// storage) changed since they were last put there: 1; then saving them
// resolves once the storage holds them as they are now.
EM_JS(int, WebFilesChanged, (), { return Module.keldrumStorage.changed() ? 1 : 0; });
EM_ASYNC_JS(void, WebSaveFiles, (), { await Module.keldrumStorage.save(); });

EM_ASYNC_JS(int, WebWriteClipboard, (const char* text), {
    try {
        // A browser that asks the player first may keep the promise open: the game does not wait on it for long.
        const wrote = navigator.clipboard.writeText(UTF8ToString(text)).then(() => 0, () => -1);
        return await Promise.race([wrote, new Promise((resolve) => setTimeout(() => resolve(-1), 1000))]);
    } catch (e) {
        return -1;
    }
});

EM_JS(int, WebPageFullscreen, (), { return document.fullscreenElement ? 1 : 0; });
EM_JS(void, WebRequestFullscreen, (int on), {
    const page = document.getElementById('game') || document.documentElement;
    // Refused without a press of the player's a moment ago: the page stays as it is.
    if (on && !document.fullscreenElement) page.requestFullscreen().catch(() => {});
    if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
});

}  // namespace

void SdlWebWantFile(const char* path) { WebWantFile(path); }

bool SdlWebFileArrived(const char* path) { return WebFileState(path) != 0; }

void SdlWebAwaitFile(const char* path)
{
    if (WebFileState(path) != 0) return;
    WebWantFile(path);
    while (WebFileState(path) == 0)
        emscripten_sleep(4);
}

void SdlWebAfterFrame()
{
    if (WebFilesChanged()) WebSaveFiles();
    // The browser leaves full screen by itself (Escape): the game's choice follows.
    if (IsFullscreen() && !WebPageFullscreen() && g_video.window) {
        g_video.windowed = true;
        g_video.exposed = true;
    }
}

void SdlWebSetFullscreen(bool on) { WebRequestFullscreen(on ? 1 : 0); }

int SdlWebSetClipboard(const char* utf8Text) { return WebWriteClipboard(utf8Text); }

// The page's full-screen button stands for the F11 key: the game switches
// as it does for the key, and remembers it.
extern "C" EMSCRIPTEN_KEEPALIVE void KeldrumPressFullscreenKey()
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_F11;
    event.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&event);
}
