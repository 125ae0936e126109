// SDL implementation of platform.h: draw targets, images, blending, text
// and fonts. Every draw goes to one of the two 640 x 480 screen textures;
// the window is repainted from the front one by the pacing in
// platform_sdl.cpp.
#include <fontconfig/fontconfig.h>

#include <cstdio>

#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

SdlText g_text;

namespace {

enum { DefaultFontSize = 16, TextCacheLimit = 512, TextFormatLimit = 2048 };

void CopyBackToFront()
{
    SDL_Renderer* renderer = g_video.renderer;
    SDL_Texture* back = g_video.screens[BackScreen];
    SDL_SetRenderTarget(renderer, g_video.screens[FrontScreen]);
    SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(back, 255);
    SDL_RenderCopy(renderer, back, nullptr, nullptr);
    SdlSelectRenderTarget();
    g_video.frontDirty = true;
}

void NoteDrawn()
{
    if (g_video.drawTarget == FrontScreen) SdlNoteFrontDrawn();
}

bool CanOpenFont(const char* file, long index)
{
    if (!TTF_WasInit()) return false;
    TTF_Font* font = TTF_OpenFontIndex(file, DefaultFontSize, index);
    if (!font) return false;
    TTF_CloseFont(font);
    return true;
}

// Asks fontconfig for a face that covers Japanese; any face will do when
// none does.
bool FindFontFile()
{
    if (!FcInit()) return false;
    const char* requests[] = {":lang=ja", ""};
    for (const char* request : requests) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
        if (!pattern) continue;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        if (!set) continue;
        bool found = false;
        for (int i = 0; i < set->nfont && !found; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            const char* path = reinterpret_cast<const char*>(file);
            if (CanOpenFont(path, index)) {
                g_text.fontFile = path;
                g_text.fontIndex = index;
                found = true;
            }
        }
        FcFontSetDestroy(set);
        if (found) return true;
    }
    return false;
}

TTF_Font* OpenFont(int size, int thickness)
{
    if (g_text.fontFile.empty() || !TTF_WasInit()) return nullptr;
    TTF_Font* font = TTF_OpenFontIndex(g_text.fontFile.c_str(), size, g_text.fontIndex);
    if (font && thickness >= 7) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return font;
}

void EvictOldestText()
{
    const std::string& key = g_text.useOrder.back();
    auto found = g_text.cache.find(key);
    if (found != g_text.cache.end()) {
        if (found->second.texture) SDL_DestroyTexture(found->second.texture);
        g_text.cache.erase(found);
    }
    g_text.useOrder.pop_back();
}

// The rendered picture of a text, made once and kept while it is in use.
const SdlTextEntry* TextPicture(TTF_Font* font, int fontKey, const char* text, Colour colour)
{
    std::string key = std::to_string(fontKey) + ':' + std::to_string(colour) + ':' + text;
    auto found = g_text.cache.find(key);
    if (found != g_text.cache.end()) {
        g_text.useOrder.splice(g_text.useOrder.begin(), g_text.useOrder, found->second.age);
        return &found->second;
    }

    // One line per call: a line feed is drawn as a blank, never wraps.
    std::string line = text;
    for (char& c : line) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    SDL_Color fill = {static_cast<Uint8>((colour >> 16) & 0xFF),
                      static_cast<Uint8>((colour >> 8) & 0xFF), static_cast<Uint8>(colour & 0xFF), 255};
    SdlTextEntry entry = {nullptr, 0, 0, {}};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), fill);
    if (surface) {
        entry.texture = SDL_CreateTextureFromSurface(g_video.renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    // A text that cannot be drawn is remembered too, so it is not retried
    // every frame.
    while (g_text.cache.size() >= TextCacheLimit) EvictOldestText();
    g_text.useOrder.push_front(key);
    entry.age = g_text.useOrder.begin();
    auto inserted = g_text.cache.emplace(key, entry);
    return &inserted.first->second;
}

void DrawTextLine(int x, int y, const char* text, Colour colour, TTF_Font* font, int fontKey)
{
    if (!g_video.renderer || !text || !*text || !font || g_video.blend <= 0) return;
    const SdlTextEntry* picture = TextPicture(font, fontKey, text, colour);
    if (!picture || !picture->texture) return;
    SDL_SetTextureAlphaMod(picture->texture, static_cast<Uint8>(g_video.blend));
    SDL_Rect dest = {x, y, picture->width, picture->height};
    SDL_RenderCopy(g_video.renderer, picture->texture, nullptr, &dest);
    NoteDrawn();
}

}  // namespace

bool SdlOpenDefaultFont()
{
    if (g_text.fontFile.empty() && !FindFontFile()) return false;
    g_text.defaultFont = OpenFont(DefaultFontSize, 6);
    return g_text.defaultFont != nullptr;
}

void SdlReleaseText()
{
    while (!g_text.useOrder.empty()) EvictOldestText();
    g_text.cache.clear();
    if (g_text.defaultFont) TTF_CloseFont(g_text.defaultFont);
    g_text.defaultFont = nullptr;
}

// ---- drawing ----------------------------------------------------------------

void SetDrawTarget(int screen)
{
    if (screen != FrontScreen && screen != BackScreen) return;
    if (!g_video.renderer) {
        g_video.drawTarget = screen;
        return;
    }
    // Selecting the front screen shows what the back screen holds.
    if (screen == FrontScreen && g_video.drawTarget == BackScreen) {
        CopyBackToFront();
        SdlNoteFrontDrawn();
    }
    g_video.drawTarget = screen;
    SdlSelectRenderTarget();
}

int GetDrawTarget()
{
    return g_video.drawTarget;
}

void FlipScreen()
{
    if (!g_video.renderer) return;
    CopyBackToFront();
    // Shown at the display's rate: wait for the frame tick, then present.
    SdlWaitUntil(SdlNextPresentTime(), false);
    if (g_video.frontDirty && !g_video.closed) SdlPresent();
}

void ClearScreen()
{
    if (!g_video.renderer) return;
    SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_video.renderer);
    NoteDrawn();
}

Colour MakeColor(int r, int g, int b)
{
    auto clamp = [](int v) { return static_cast<Colour>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

void DrawImage(int x, int y, int image, int transparent)
{
    if (!g_video.renderer || g_video.blend <= 0) return;
    SDL_Texture* texture = nullptr;
    bool seeThrough = false;
    int width = 0, height = 0;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        SdlResource* res = SdlReadyResource(image, ResourceImage);
        if (!res) return;
        // Drawn opaque, an image's alpha is ignored.
        texture = (!transparent && res->opaqueTexture) ? res->opaqueTexture : res->texture;
        seeThrough = transparent && res->seeThrough;
        width = res->width;
        height = res->height;
    }
    if (!texture) return;
    if (g_video.blend >= 255 && !seeThrough) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(g_video.blend));
    }
    SDL_Rect dest = {x, y, width, height};
    SDL_RenderCopy(g_video.renderer, texture, nullptr, &dest);
    NoteDrawn();
}

void SetBlendMode(int mode, int value)
{
    if (mode == BlendNone) {
        g_video.blend = 255;
        return;
    }
    g_video.blend = value < 0 ? 0 : (value > 255 ? 255 : value);
}

// ---- text -------------------------------------------------------------------

void DrawTextAt(int x, int y, const char* text, Colour colour, int)
{
    DrawTextLine(x, y, text, colour, g_text.defaultFont, -1);
}

void DrawTextFormatAt(int x, int y, Colour colour, const char* format, ...)
{
    if (!format) return;
    char line[TextFormatLimit];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    DrawTextLine(x, y, line, colour, g_text.defaultFont, -1);
}

int MakeFont(int size, int thickness)
{
    if (!g_video.started) return -1;
    if (size <= 0) size = DefaultFontSize;
    TTF_Font* font = OpenFont(size, thickness);
    if (!font) return -1;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    SdlResource res;
    res.kind = ResourceFont;
    res.state = ResourceReady;
    res.font = font;
    g_res.items.push_back(res);
    return static_cast<int>(g_res.items.size()) - 1;
}

void DrawTextWithFont(int x, int y, const char* text, Colour colour, int font, int)
{
    TTF_Font* face = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        SdlResource* res = SdlReadyResource(font, ResourceFont);
        if (res) face = res->font;
    }
    DrawTextLine(x, y, text, colour, face, font);
}

// ---- read-back for tests ----------------------------------------------------

Colour SdlProbePixel(int screen, int x, int y)
{
    if (!g_video.renderer || (screen != FrontScreen && screen != BackScreen)) return 0;
    SDL_SetRenderTarget(g_video.renderer, g_video.screens[screen]);
    SDL_Rect spot = {x, y, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(g_video.renderer, &spot, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SdlSelectRenderTarget();
    return pixel & 0xFFFFFF;
}
