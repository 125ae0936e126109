// SDL implementation of platform.h: draw targets, images, blending, text
// and fonts. Every draw goes to one of the two 640 x 480 screen textures;
// the window is repainted from the front one by the pacing in
// platform_sdl.cpp.
//
// Front-screen frames: most screens clear the front screen and redraw all of
// it on every pass, usually the very same picture. A frame that begins with
// a clear (or with an opaque picture covering the whole screen) is recorded
// instead of drawn; at the next repaint it is drawn and shown only when it
// differs from the frame already on show.
#include <fontconfig/fontconfig.h>

#include <cstdio>

#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

SdlText g_text;

namespace {

enum { DefaultFontSize = 16, TextCacheLimit = 512, TextFormatLimit = 2048 };

enum FrontOpKind { FrontClear, FrontImage, FrontText };

struct FrontOp {
    FrontOpKind kind;
    int x, y;
    int handle;       // image, or font (-1: the default font)
    bool ready;       // image: ready when recorded
    int transparent;  // image
    int blend;
    Colour colour;    // text
    std::string text;
};

struct FrontFrames {
    bool recording = false;
    std::vector<FrontOp> pending;  // the frame being drawn
    bool shownKnown = false;
    std::vector<FrontOp> shown;    // the frame the front screen holds
};

FrontFrames g_frames;

bool SameOp(const FrontOp& a, const FrontOp& b)
{
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.handle == b.handle && a.ready == b.ready &&
           a.transparent == b.transparent && a.blend == b.blend && a.colour == b.colour && a.text == b.text;
}

bool SameFrame(const std::vector<FrontOp>& a, const std::vector<FrontOp>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameOp(a[i], b[i])) return false;
    }
    return true;
}

bool RecordingFront()
{
    return g_video.drawTarget == FrontScreen && g_frames.recording;
}

void StartFrame(const FrontOp& first)
{
    g_frames.recording = true;
    g_frames.pending.clear();
    g_frames.pending.push_back(first);
    SdlNoteFrontDrawn();
}

void RecordOp(const FrontOp& op)
{
    g_frames.pending.push_back(op);
    SdlNoteFrontDrawn();
}

// The front screen was changed outside a recorded frame.
void ForgetShownFrame()
{
    g_frames.recording = false;
    g_frames.pending.clear();
    g_frames.shownKnown = false;
}

void CopyBackToFront()
{
    SDL_Renderer* renderer = g_video.renderer;
    SDL_Texture* back = g_video.screens[BackScreen];
    SDL_SetRenderTarget(renderer, g_video.screens[FrontScreen]);
    SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(back, 255);
    SDL_RenderCopy(renderer, back, nullptr, nullptr);
    SdlSelectRenderTarget();
    ForgetShownFrame();  // a frame being recorded is overwritten
    g_video.frontDirty = true;
}

void NoteDrawn()
{
    if (g_video.drawTarget != FrontScreen) return;
    g_frames.shownKnown = false;
    SdlNoteFrontDrawn();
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

void DrawTextPicture(int x, int y, const char* text, Colour colour, TTF_Font* font, int fontKey, int blend)
{
    const SdlTextEntry* picture = TextPicture(font, fontKey, text, colour);
    if (!picture || !picture->texture) return;
    SDL_SetTextureAlphaMod(picture->texture, static_cast<Uint8>(blend));
    SDL_Rect dest = {x, y, picture->width, picture->height};
    SDL_RenderCopy(g_video.renderer, picture->texture, nullptr, &dest);
}

TTF_Font* FontOf(int fontKey)
{
    if (fontKey < 0) return g_text.defaultFont;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    SdlResource* res = SdlReadyResource(fontKey, ResourceFont);
    return res ? res->font : nullptr;
}

void DrawTextLine(int x, int y, const char* text, int fontKey, Colour colour)
{
    if (!g_video.renderer || !text || !*text || g_video.blend <= 0) return;
    TTF_Font* font = FontOf(fontKey);
    if (!font) return;
    if (RecordingFront()) {
        RecordOp(FrontOp{FrontText, x, y, fontKey, false, 0, g_video.blend, colour, text});
        return;
    }
    DrawTextPicture(x, y, text, colour, font, fontKey, g_video.blend);
    NoteDrawn();
}

struct ImageDraw {
    SDL_Texture* texture = nullptr;
    bool seeThrough = false;
    int width = 0, height = 0;
};

ImageDraw ImageToDraw(int image, int transparent)
{
    ImageDraw draw;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    SdlResource* res = SdlReadyResource(image, ResourceImage);
    if (!res) return draw;
    // Drawn opaque, an image's alpha is ignored.
    draw.texture = (!transparent && res->opaqueTexture) ? res->opaqueTexture : res->texture;
    draw.seeThrough = transparent && res->seeThrough;
    draw.width = res->width;
    draw.height = res->height;
    return draw;
}

void DrawImagePicture(int x, int y, const ImageDraw& draw, int blend)
{
    if (!draw.texture) return;
    if (blend >= 255 && !draw.seeThrough) {
        SDL_SetTextureBlendMode(draw.texture, SDL_BLENDMODE_NONE);
    } else {
        SDL_SetTextureBlendMode(draw.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(draw.texture, static_cast<Uint8>(blend));
    }
    SDL_Rect dest = {x, y, draw.width, draw.height};
    SDL_RenderCopy(g_video.renderer, draw.texture, nullptr, &dest);
}

void RunOp(const FrontOp& op)
{
    switch (op.kind) {
    case FrontClear:
        SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 0, 255);
        SDL_RenderClear(g_video.renderer);
        break;
    case FrontImage:
        if (op.ready) DrawImagePicture(op.x, op.y, ImageToDraw(op.handle, op.transparent), op.blend);
        break;
    case FrontText: {
        TTF_Font* font = FontOf(op.handle);
        if (font) DrawTextPicture(op.x, op.y, op.text.c_str(), op.colour, font, op.handle, op.blend);
        break;
    }
    }
}

}  // namespace

bool SdlSettleFront()
{
    if (!g_frames.recording) return true;
    g_frames.recording = false;
    if (g_frames.shownKnown && SameFrame(g_frames.pending, g_frames.shown)) {
        g_frames.pending.clear();
        return false;
    }
    SDL_SetRenderTarget(g_video.renderer, g_video.screens[FrontScreen]);
    for (const FrontOp& op : g_frames.pending) RunOp(op);
    SdlSelectRenderTarget();
    g_frames.shown.swap(g_frames.pending);
    g_frames.pending.clear();
    g_frames.shownKnown = true;
    return true;
}

void SdlReleaseDrawing()
{
    g_frames = FrontFrames();
    SdlReleaseText();
}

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
    if (g_video.drawTarget == FrontScreen) {
        StartFrame(FrontOp{FrontClear, 0, 0, -1, false, 0, 255, 0, {}});
        return;
    }
    SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_video.renderer);
}

Colour MakeColor(int r, int g, int b)
{
    auto clamp = [](int v) { return static_cast<Colour>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

void DrawImage(int x, int y, int image, int transparent)
{
    if (!g_video.renderer || g_video.blend <= 0) return;
    ImageDraw draw = ImageToDraw(image, transparent);
    if (g_video.drawTarget == FrontScreen) {
        FrontOp op = {FrontImage, x, y, image, draw.texture != nullptr, transparent, g_video.blend, 0, {}};
        bool coversAll = draw.texture && !draw.seeThrough && g_video.blend >= 255 && x <= 0 && y <= 0 &&
                         x + draw.width >= GameWidth && y + draw.height >= GameHeight;
        if (coversAll) {
            StartFrame(op);
            return;
        }
        if (g_frames.recording) {
            RecordOp(op);
            return;
        }
    }
    if (!draw.texture) return;
    DrawImagePicture(x, y, draw, g_video.blend);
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
    DrawTextLine(x, y, text, -1, colour);
}

void DrawTextFormatAt(int x, int y, Colour colour, const char* format, ...)
{
    if (!format) return;
    char line[TextFormatLimit];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    DrawTextLine(x, y, line, -1, colour);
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
    if (font < 0) return;  // an invalid font draws nothing
    DrawTextLine(x, y, text, font, colour);
}

// ---- read-back for tests ----------------------------------------------------

Colour SdlProbePixel(int screen, int x, int y)
{
    if (!g_video.renderer || (screen != FrontScreen && screen != BackScreen)) return 0;
    if (screen == FrontScreen) SdlSettleFront();
    SDL_SetRenderTarget(g_video.renderer, g_video.screens[screen]);
    SDL_Rect spot = {x, y, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(g_video.renderer, &spot, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SdlSelectRenderTarget();
    return pixel & 0xFFFFFF;
}
