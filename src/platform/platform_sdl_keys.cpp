// SDL implementation of platform.h: the keys the game reads, and the keys
// the platform handles itself for the player: F11 and Alt+Enter for full
// screen, M for the sound.
#include <SDL_image.h>

#include "platform/platform_sdl_pad.h"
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
    bool down = latched | HeldNow(k) | SdlPadHoldsKey(key);
    if (key == KeyReturn && AltHeld()) down = false;  // Alt+Enter is the full-screen key
    return down ? 1 : 0;
}

int IsFullscreen() { return g_video.windowed ? 0 : 1; }

void SetMuted(int muted)
{
    g_choices.muted = muted != 0;
    ApplyVolume();
    g_video.exposed = true;  // the mark comes or goes at once, also on a still screen
}

void SdlDrawMuteMark(SDL_Renderer* renderer, const SDL_Rect& picture)
{
    if (!g_choices.muted) return;
    // In the 640 x 480 picture's pixels, scaled with it.
    auto at = [&picture](float x, float y) {
        return SDL_FPoint{picture.x + x * picture.w / float(GameWidth), picture.y + y * picture.h / float(GameHeight)};
    };
    auto box = [&](float x, float y, float w, float h) {
        SDL_FPoint a = at(x, y), b = at(x + w, y + h);
        SDL_FRect r = {a.x, a.y, b.x - a.x, b.y - a.y};
        SDL_RenderFillRectF(renderer, &r);
    };
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 16, 18, 30, 180);
    box(604, 6, 30, 22);
    // The speaker: its body and its cone.
    const SDL_Color light = {235, 235, 240, 255};
    SDL_SetRenderDrawColor(renderer, light.r, light.g, light.b, light.a);
    box(609, 13, 4, 8);
    const SDL_FPoint cone[] = {at(612, 13), at(619, 8), at(619, 26), at(612, 21)};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{cone[i], light, SDL_FPoint{0, 0}};
    const int corners[] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, v, 4, corners, 6);
    // The cross, two pixels thick.
    SDL_SetRenderDrawColor(renderer, 240, 96, 96, 255);
    for (float d = 0; d < 2; d += 1) {
        SDL_FPoint a = at(622 + d, 12), b = at(630 + d, 22), c = at(630 + d, 12), e = at(622 + d, 22);
        SDL_RenderDrawLineF(renderer, a.x, a.y, b.x, b.y);
        SDL_RenderDrawLineF(renderer, c.x, c.y, e.x, e.y);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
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
