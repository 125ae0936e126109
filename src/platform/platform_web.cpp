// SDL implementation of platform.h, the browser's side: media files fetched
// over the network as the game asks for them, the player's files kept in
// the browser's storage, the clipboard and the page's full screen. The
// script ahead of the program (tools/web/pre.js) holds the fetches and the
// storage; the program asks it here. The game's thread is the page's only
// one: every wait yields to the browser (Asyncify), and the fetches, the
// storage and the sound device run while it does.
#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "platform/platform_sdl_pad.h"
#include "platform/platform_sdl_state.h"

namespace {

// 0 not yet in, 1 in (or failed: its placeholder is gone), -1 no file the page fetches.
EM_JS(int, WebFileState, (const char* path), { return Module.keldrumFiles.state(UTF8ToString(path)); });
EM_JS(void, WebWantFile, (const char* path), { Module.keldrumFiles.want(UTF8ToString(path)); });
// The size the page lists the file with; -1 for none of its files.
EM_JS(double, WebListedBytes, (const char* path), { return Module.keldrumFiles.bytes(UTF8ToString(path)); });
// The first picture is on screen: the files nobody asked for yet are
// fetched from now on. (Marked for the page's timeline, where
// tests/web/web_bench.js reads when the title came.)
EM_JS(void, WebFirstPictureShown, (), {
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('keldrum-first-picture');
    Module.keldrumFiles.fetchTheRest();
});

// The player's files (under $HOME, where the page mounts the browser's
// storage) changed since they were last put there: 1; then saving them
// starts, and the game can wait until the storage holds them as they are.
EM_JS(int, WebFilesChanged, (), { return Module.keldrumStorage.changed() ? 1 : 0; });
EM_JS(void, WebSaveFiles, (), { Module.keldrumStorage.save(); });
EM_JS(int, WebSaving, (), { return Module.keldrumStorage.saving() ? 1 : 0; });
EM_ASYNC_JS(void, WebAwaitSave, (), { await Module.keldrumStorage.whenSaved(); });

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

// Yields to the browser until it has an event for SDL or the time is up.
// The timer's end comes back through a message: a wait that begins in a
// timer's task is one more timer nested in it, which the browser holds
// back to 4 ms at least after a few, and a frame's last short wait would
// then come late by as much. An event wakes the wait in a task of its
// own, after the page's handlers (SDL's) have queued it.
EM_ASYNC_JS(void, WebWaitForEvent, (double ms), {
    await new Promise((resolve) => {
        const kinds = ['mousedown', 'mouseup', 'mousemove', 'wheel', 'keydown', 'keyup', 'touchstart', 'touchmove',
                       'touchend', 'touchcancel', 'focus', 'blur', 'resize', 'visibilitychange', 'fullscreenchange'];
        const channel = new MessageChannel();
        let timer = 0;
        const wake = () => { clearTimeout(timer); timer = setTimeout(() => channel.port2.postMessage(0), 0); };
        channel.port1.onmessage = () => {
            clearTimeout(timer);
            for (const kind of kinds) removeEventListener(kind, wake, true);
            channel.port1.close();
            resolve();
        };
        for (const kind of kinds) addEventListener(kind, wake, true);
        timer = setTimeout(() => channel.port2.postMessage(0), ms);
    });
});

// The LAME tag of an MP3 file's first frame: the frames to drop at each
// end of its decoded samples, counted at the file's rate; false for a
// file without one.
struct CodingGap {
    int rate = 0;
    int start = 0;
    int end = 0;
};

bool ReadCodingGap(const Uint8* bytes, size_t size, CodingGap& gap)
{
    size_t at = 0;
    if (size >= 10 && std::memcmp(bytes, "ID3", 3) == 0)
        at = 10 + (bytes[5] & 0x10 ? 10 : 0) +
             ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F));
    if (at + 4 > size || bytes[at] != 0xFF || (bytes[at + 1] & 0xE0) != 0xE0) return false;
    const int version = (bytes[at + 1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int rateIndex = (bytes[at + 2] >> 2) & 3;
    if (version == 1 || ((bytes[at + 1] >> 1) & 3) != 1 || rateIndex == 3) return false;  // layer III only
    const int rates[3] = {44100, 48000, 32000};
    gap.rate = rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const bool mono = (bytes[at + 3] >> 6) == 3;
    const size_t sideInfo = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    size_t tag = at + 4 + ((bytes[at + 1] & 1) ? 0 : 2) + sideInfo;
    if (tag + 8 > size || (std::memcmp(bytes + tag, "Xing", 4) != 0 && std::memcmp(bytes + tag, "Info", 4) != 0))
        return false;
    // The tag's own frame holds no sound.
    gap.start = version == 3 ? 1152 : 576;
    const Uint8 flags = bytes[tag + 7];
    size_t lame = tag + 8 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    if (lame + 24 > size || std::memcmp(bytes + lame, "LAME", 4) != 0) return true;
    // The encoder's delay and padding; the decoder's own delay, 529
    // samples, is part of both.
    const int delay = bytes[lame + 21] << 4 | bytes[lame + 22] >> 4;
    const int padding = (bytes[lame + 22] & 0x0F) << 8 | bytes[lame + 23];
    const int decoderDelay = 529;
    gap.start += delay + decoderDelay;
    gap.end = std::max(padding - decoderDelay, 0);
    return true;
}

struct WebState {
    bool pictureDrawn = false;
    bool restFetched = false;
    // The piece asked to play before its file came: played once it is in.
    int piece = -1;
    std::string piecePath;
    int pieceMode = PlayInBackground;
};
WebState g_web;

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

bool SdlWebPieceToCome(const char* path)
{
    return WebFileState(path) == 0 && WebListedBytes(path) >= static_cast<double>(SdlStreamBytes);
}

bool SdlWebPlayOnArrival(int sound, const char* path, int mode, int fromStart)
{
    if (WebFileState(path) != 0 || mode == PlayAndWait) {
        g_web.piece = -1;  // another piece replaces the one to come; a wait waits for its file
        return false;
    }
    if (g_web.piece == sound && !fromStart) return true;
    WebWantFile(path);
    g_web.piece = sound;
    g_web.piecePath = path;
    g_web.pieceMode = mode;
    return true;
}

void SdlWebForgetPlay(int sound)
{
    if (g_web.piece == sound) g_web.piece = -1;
}

void SdlWebPlayArrivedPiece()
{
    if (g_web.piece == -1 || WebFileState(g_web.piecePath.c_str()) == 0) return;
    const int piece = g_web.piece;
    g_web.piece = -1;
    PlaySoundHandle(piece, g_web.pieceMode, 1);
}

void SdlWebNotePicture() { g_web.pictureDrawn = true; }

void SdlWebBeforeFrame()
{
    if (WebSaving()) WebAwaitSave();
}

void SdlWebAfterFrame()
{
    if (WebFilesChanged()) WebSaveFiles();
    if (g_web.pictureDrawn && !g_web.restFetched) {
        g_web.restFetched = true;
        WebFirstPictureShown();
    }
    // The browser leaves full screen by itself (Escape): the game's choice follows.
    if (IsFullscreen() && !WebPageFullscreen() && g_video.window) {
        g_video.windowed = true;
        g_video.exposed = true;
    }
}

bool SdlWebWaitEvent(SDL_Event* event, double ms)
{
    if (SDL_PollEvent(event)) return true;
    // A pad's buttons are polled (SDL reads them as it reads its queue):
    // with one in, the wait looks again every frame or so.
    if (SdlPadsPlugged()) ms = std::min(ms, 16.0);
    // The timer and the way back from it take about a millisecond: the
    // wait ends that much early, and the caller sleeps the rest.
    WebWaitForEvent(std::max(ms - 1.0, 0.0));
    return SDL_PollEvent(event) != 0;
}

void SdlWebTrimCodingGap(Mix_Chunk* chunk, const Uint8* bytes, size_t size)
{
    CodingGap gap;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !ReadCodingGap(bytes, size, gap) || Mix_QuerySpec(&rate, &format, &channels) == 0) return;
    // Counted in the mixer's frames (the chunk is converted to its rate).
    const Uint64 frameBytes = static_cast<Uint64>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<Uint64>(channels);
    const auto bytesOf = [&](int frames) { return static_cast<Uint64>(frames) * rate / gap.rate * frameBytes; };
    const Uint64 start = bytesOf(gap.start);
    const Uint64 end = bytesOf(gap.end);
    if (start + end >= chunk->alen) return;
    const Uint32 kept = chunk->alen - static_cast<Uint32>(start + end);
    std::memmove(chunk->abuf, chunk->abuf + start, kept);
    chunk->alen = kept;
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
