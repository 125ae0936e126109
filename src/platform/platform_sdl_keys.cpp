// SDL implementation of platform.h: the keys the game reads, and the keys
// the platform handles itself for the player: F11 and Alt+Enter for full
// screen, M for the sound.
#include <SDL_image.h>

#include "platform/platform_sdl_state.h"

namespace {

struct SdlChoices {
    bool muted = false;
    void (*listener)() = nullptr;
    int windowWidth = 0, windowHeight = 0;  // the window's size before full screen
};

SdlChoices g_choices;

bool Matches(const SdlInputRow& k, const SDL_Keysym& sym)
{
    if (k.letter != SDLK_UNKNOWN) return sym.sym == k.letter;
    return sym.scancode == k.places[0] || (k.places[1] != SDL_SCANCODE_UNKNOWN && sym.scancode == k.places[1]);
}

bool HeldNow(const SdlInputRow& k)
{
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    if (k.letter != SDLK_UNKNOWN) {
        SDL_Scancode place = SdlPlaceOf(k);
        return place != SDL_SCANCODE_UNKNOWN && keys[place] != 0;
    }
    for (SDL_Scancode place : k.places) {
        if (place != SDL_SCANCODE_UNKNOWN && keys[place]) return true;
    }
    return false;
}

bool AltHeld() { return (SDL_GetModState() & KMOD_ALT) != 0; }

void ApplyVolume()
{
    if (!g_res.audioOpen) return;
    Mix_MasterVolume(g_choices.muted ? 0 : MIX_MAX_VOLUME);
    Mix_VolumeMusic(g_choices.muted ? 0 : MIX_MAX_VOLUME);
}

// Back in the window, it gets its former size again, also where no window
// manager restores it.
void ToggleFullscreen()
{
    bool leaving = IsFullscreen();
    if (!leaving && g_video.window) SDL_GetWindowSize(g_video.window, &g_choices.windowWidth, &g_choices.windowHeight);
    SetWindowedMode(leaving ? 1 : 0);
    if (leaving && g_video.window && g_choices.windowWidth > 0)
        SDL_SetWindowSize(g_video.window, g_choices.windowWidth, g_choices.windowHeight);
    g_video.exposed = true;
}

void TellListener()
{
    if (g_choices.listener) g_choices.listener();
}

}  // namespace

bool SdlWindowKey(const SDL_KeyboardEvent& key)
{
    const SDL_Keysym& sym = key.keysym;
    bool enter = sym.scancode == SDL_SCANCODE_RETURN || sym.scancode == SDL_SCANCODE_KP_ENTER;
    if (sym.scancode == SDL_SCANCODE_F11 || (enter && (sym.mod & KMOD_ALT))) {
        ToggleFullscreen();
        TellListener();
        return true;
    }
    if (sym.sym == SDLK_m && !(sym.mod & (KMOD_ALT | KMOD_GUI))) {
        SetMuted(!g_choices.muted);
        TellListener();
        return true;
    }
    return false;
}

SDL_Scancode SdlPlaceOf(const SdlInputRow& row)
{
    return row.letter != SDLK_UNKNOWN ? SDL_GetScancodeFromKey(row.letter) : row.places[0];
}

void SdlLatchGameKey(const SDL_Keysym& sym)
{
    for (int i = 0; i < LatchCount; ++i) {
        const SdlInputRow& k = kSdlInputRows[i];
        if (k.button == 0 && k.latched && Matches(k, sym)) SdlPressLatch(i);
    }
}

int SdlGameKeyDown(int key)
{
    const int row = SdlRowOfKey(key);
    if (row < 0) return 0;
    const SdlInputRow& k = kSdlInputRows[row];
    if (PressSpent(g_video.presses, key)) return 0;  // taken: up until let go
    // Both are read, so a press held through a read counts as seen.
    bool latched = k.latched && SdlReadLatch(row);
    bool down = latched | HeldNow(k);
    if (key == KeyReturn && AltHeld()) down = false;  // Alt+Enter is the full-screen key
    return down ? 1 : 0;
}

int IsFullscreen() { return g_video.windowed ? 0 : 1; }

void SetMuted(int muted)
{
    g_choices.muted = muted != 0;
    ApplyVolume();
}

int IsMuted() { return g_choices.muted ? 1 : 0; }

void SetChoiceListener(void (*listener)()) { g_choices.listener = listener; }

void SetWindowIcon(const char* pngPath)
{
    if (!g_video.window || !pngPath) return;
    SDL_RWops* file = SdlOpenMediaFile(pngPath);  // regular files only, opened without blocking
    SDL_Surface* icon = file ? IMG_Load_RW(file, 1) : nullptr;
    if (!icon) return;
    SDL_SetWindowIcon(g_video.window, icon);
    SDL_FreeSurface(icon);
}

int SetClipboardText(const char* utf8Text)
{
    if (!g_video.started || !utf8Text) return -1;
#ifdef __EMSCRIPTEN__
    return SdlWebSetClipboard(utf8Text);
#endif
    return SDL_SetClipboardText(utf8Text) == 0 ? 0 : -1;
}
