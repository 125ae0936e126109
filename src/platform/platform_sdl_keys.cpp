// SDL implementation of platform.h: the keys the game reads, and the keys
// the platform handles itself for the player: F11 and Alt+Enter for full
// screen, M for the sound.
#include <SDL_image.h>

#include "platform/platform_sdl_state.h"

namespace {

enum { NoLatch = -1 };

// A key of platform.h: where its presses are kept and which physical keys
// hold it down. Digits go by their place on the keyboard (main row and
// keypad); letters by what the layout prints on them.
struct GameKey {
    int key;
    int latch;
    SDL_Scancode places[2];
    SDL_Keycode letter;  // SDLK_UNKNOWN: not a letter
};

const GameKey kGameKeys[] = {
    {KeyEscape, LatchEscape, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN}, SDLK_UNKNOWN},
    {KeySpace, LatchSpace, {SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN}, SDLK_UNKNOWN},
    {KeyReturn, LatchReturn, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}, SDLK_UNKNOWN},
    {KeyBackspace, LatchBackspace, {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UNKNOWN}, SDLK_UNKNOWN},
    {KeyControl, NoLatch, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}, SDLK_UNKNOWN},
    {KeyH, LatchH, {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, SDLK_h},
    {KeyS, LatchS, {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, SDLK_s},
    {KeyC, LatchC, {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, SDLK_c},
    {KeyR, LatchR, {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, SDLK_r},
    {KeyV, LatchV, {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, SDLK_v},
    {KeyL, LatchL, {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, SDLK_l},
    {KeyDigit0 + 0, LatchDigit0 + 0, {SDL_SCANCODE_0, SDL_SCANCODE_KP_0}, SDLK_UNKNOWN},
    {KeyDigit0 + 1, LatchDigit0 + 1, {SDL_SCANCODE_1, SDL_SCANCODE_KP_1}, SDLK_UNKNOWN},
    {KeyDigit0 + 2, LatchDigit0 + 2, {SDL_SCANCODE_2, SDL_SCANCODE_KP_2}, SDLK_UNKNOWN},
    {KeyDigit0 + 3, LatchDigit0 + 3, {SDL_SCANCODE_3, SDL_SCANCODE_KP_3}, SDLK_UNKNOWN},
    {KeyDigit0 + 4, LatchDigit0 + 4, {SDL_SCANCODE_4, SDL_SCANCODE_KP_4}, SDLK_UNKNOWN},
    {KeyDigit0 + 5, LatchDigit0 + 5, {SDL_SCANCODE_5, SDL_SCANCODE_KP_5}, SDLK_UNKNOWN},
    {KeyDigit0 + 6, LatchDigit0 + 6, {SDL_SCANCODE_6, SDL_SCANCODE_KP_6}, SDLK_UNKNOWN},
    {KeyDigit0 + 7, LatchDigit0 + 7, {SDL_SCANCODE_7, SDL_SCANCODE_KP_7}, SDLK_UNKNOWN},
    {KeyDigit0 + 8, LatchDigit0 + 8, {SDL_SCANCODE_8, SDL_SCANCODE_KP_8}, SDLK_UNKNOWN},
    {KeyDigit0 + 9, LatchDigit0 + 9, {SDL_SCANCODE_9, SDL_SCANCODE_KP_9}, SDLK_UNKNOWN},
};

struct SdlChoices {
    bool muted = false;
    void (*listener)() = nullptr;
    int windowWidth = 0, windowHeight = 0;  // the window's size before full screen
};

SdlChoices g_choices;

bool Matches(const GameKey& k, const SDL_Keysym& sym)
{
    if (k.letter != SDLK_UNKNOWN) return sym.sym == k.letter;
    return sym.scancode == k.places[0] || (k.places[1] != SDL_SCANCODE_UNKNOWN && sym.scancode == k.places[1]);
}

bool HeldNow(const GameKey& k)
{
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    if (k.letter != SDLK_UNKNOWN) {
        SDL_Scancode place = SDL_GetScancodeFromKey(k.letter);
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

void SdlLatchGameKey(const SDL_Keysym& sym)
{
    for (const GameKey& k : kGameKeys) {
        if (k.latch != NoLatch && Matches(k, sym)) SdlPressLatch(k.latch);
    }
}

int SdlGameKeyDown(int key)
{
    for (const GameKey& k : kGameKeys) {
        if (k.key != key) continue;
        if (k.latch != NoLatch && SdlLatchSpent(k.latch)) return 0;  // taken: up until let go
        // Both are read, so a press held through a read counts as seen.
        bool latched = k.latch != NoLatch && SdlReadLatch(k.latch);
        bool down = latched | HeldNow(k);
        if (key == KeyReturn && AltHeld()) down = false;  // Alt+Enter is the full-screen key
        return down ? 1 : 0;
    }
    return 0;
}

int IsFullscreen()
{
    return g_video.windowed ? 0 : 1;
}

void SetMuted(int muted)
{
    g_choices.muted = muted != 0;
    ApplyVolume();
}

int IsMuted()
{
    return g_choices.muted ? 1 : 0;
}

void SetChoiceListener(void (*listener)())
{
    g_choices.listener = listener;
}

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
    return SDL_SetClipboardText(utf8Text) == 0 ? 0 : -1;
}
