// SDL implementation of platform.h: draw targets, images, blending, text
// and fonts. Every draw goes to one of the two 640 x 480 screen textures;
// the window is repainted from the front one by the pacing in
// platform_sdl.cpp.
//
// Frames: most screens clear a screen and redraw all of it on every pass,
// usually the very same picture. A frame that begins with a clear (or with
// an opaque picture covering the whole screen) is recorded instead of drawn.
// It is drawn when it is needed (the window's repaint for the front screen,
// FlipScreen or a copy for the back screen), and only when it differs from
// the frame the screen already holds; FlipScreen and the repaint skip their
// copies when nothing changed.
#include <SDL_image.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

SdlText g_text;

namespace {

enum { DefaultFontSize = 16, TextCacheLimit = 512, TextFormatLimit = 2048 };

enum DrawOpKind { DrawClear, DrawPicture, DrawText };

struct DrawOp {
    DrawOpKind kind;
    int x, y;
    int handle;       // image, or font (-1: the default font)
    bool ready;       // image: ready when recorded
    int transparent;  // image
    int blend;
    Colour colour;    // text
    std::string text;
};

struct ScreenFrames {
    bool recording = false;
    bool fresh = false;           // the frame being drawn starts from a clear
    std::vector<DrawOp> pending;  // the frame being drawn
    bool heldKnown = false;
    std::vector<DrawOp> held;     // the fresh frame the screen holds
    // Back screen: frames drawn over the previous picture (a fade). Drawn
    // again and again, such a frame soon stops changing any pixel; from
    // then on it is not drawn any more.
    std::vector<DrawOp> repeated;
    std::vector<Uint32> lastPixels;  // the picture after `repeated` was last drawn
    bool settled = false;            // drawing `repeated` again changes nothing
    bool changed = false;            // back screen: changed since its last copy to the front
    SdlClock::time_point clearedAt;  // when the frame being drawn began with a clear
};

ScreenFrames g_frames[2];
bool g_frontHoldsBack = false;  // the front is an untouched copy of the back

// A flip hands the back screen's texture to the front rather than copying
// it: the back's own picture is then the front's, and its texture holds an
// older one until it is needed (see RestoreBack). Most frames drawn on the
// back start afresh and need nothing of it.
bool g_backStale = false;

// The front screen's picture from before its last bare clear, kept for
// SelectShownScreen. Taken only when such a clear is drawn.
SDL_Texture* g_beforeClear = nullptr;
bool g_beforeClearKept = false;

bool SameOp(const DrawOp& a, const DrawOp& b)
{
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.handle == b.handle && a.ready == b.ready &&
           a.transparent == b.transparent && a.blend == b.blend && a.colour == b.colour && a.text == b.text;
}

bool SameFrame(const std::vector<DrawOp>& a, const std::vector<DrawOp>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameOp(a[i], b[i])) return false;
    }
    return true;
}

// A line of the game's own text, with its kinds of characters: a face is
// taken only when it draws all of it. A face without Japanese is the last
// resort, and must draw the Latin part.
const char* const GameTextSample = "Now Loading 0123456789 EAT BITE HIGH&LOW ファイルが読み込めないよ！勝負開始";
const char* const LatinTextSample = "Now Loading 0123456789 EAT BITE HIGH&LOW";

Uint32 BigEndian32(const unsigned char* p)
{
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3];
}

// False when a table of the face lies past the end of the file, as in a
// file cut short. Files other than TrueType or OpenType pass.
bool TablesInsideFile(SDL_RWops* rw, long index)
{
    const Sint64 size = SDL_RWsize(rw);
    unsigned char head[12];
    if (size < 12 || SDL_RWread(rw, head, 1, 12) != 12) return false;
    if (std::memcmp(head, "ttcf", 4) == 0) {
        unsigned char at[4];
        if (index < 0 || static_cast<Uint32>(index) >= BigEndian32(head + 8) ||
            SDL_RWseek(rw, 12 + 4 * index, RW_SEEK_SET) < 0 || SDL_RWread(rw, at, 1, 4) != 4 ||
            SDL_RWseek(rw, BigEndian32(at), RW_SEEK_SET) < 0 || SDL_RWread(rw, head, 1, 12) != 12)
            return false;
    }
    const Uint32 version = BigEndian32(head);
    if (version != 0x00010000u && std::memcmp(head, "OTTO", 4) != 0 && std::memcmp(head, "true", 4) != 0)
        return SDL_RWseek(rw, 0, RW_SEEK_SET) == 0;
    const int tables = (head[4] << 8) | head[5];
    for (int i = 0; i < tables; ++i) {
        unsigned char record[16];
        if (SDL_RWread(rw, record, 1, 16) != 16) return false;
        if (static_cast<Sint64>(BigEndian32(record + 8)) + BigEndian32(record + 12) > size) return false;
    }
    return SDL_RWseek(rw, 0, RW_SEEK_SET) == 0;
}

// True when the face draws every character of `sample` with some ink.
bool DrawsSample(TTF_Font* font, const char* sample)
{
    for (const char* p = sample; *p;) {
        Uint32 code = 0;
        const unsigned char c = static_cast<unsigned char>(*p);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        ++p;
        for (int i = 0; i < extra && *p; ++i, ++p) code = (code << 6) | (static_cast<unsigned char>(*p) & 0x3F);
        if (code != ' ' && !TTF_GlyphIsProvided32(font, code)) return false;
    }
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, sample, white);
    if (!line) return false;
    bool ink = false;
    if (SDL_LockSurface(line) == 0) {
        for (int y = 0; y < line->h && !ink; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(line->pixels) + y * line->pitch);
            for (int x = 0; x < line->w && !ink; ++x) ink = (row[x] & line->format->Amask) != 0;
        }
        SDL_UnlockSurface(line);
    }
    SDL_FreeSurface(line);
    return ink;
}

// Opens a font file without blocking; null for anything but a regular
// file. (Not as a media file: those reads give up while the platform stops,
// and a font is read for as long as it is open.)
SDL_RWops* OpenFontStream(const char* file)
{
    int fd = open(file, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    std::FILE* stream = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (!stream) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
    if (!rw) std::fclose(stream);
    return rw;
}

TTF_Font* OpenFontFile(const char* file, int size, long index)
{
    if (!TTF_WasInit()) return nullptr;
    SDL_RWops* rw = OpenFontStream(file);
    if (!rw) return nullptr;
    return TTF_OpenFontIndexRW(rw, 1, size, index);
}

// Null when the face can draw the sample; otherwise what is wrong with it.
const char* FontProblem(const char* file, long index, const char* sample)
{
    if (!TTF_WasInit()) return "cannot be opened";
    struct stat info;
    if (stat(file, &info) != 0) return "is missing";
    if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
    SDL_RWops* rw = OpenFontStream(file);
    if (!rw) return S_ISREG(info.st_mode) ? "cannot be read" : "is not a regular file";
    if (!TablesInsideFile(rw, index)) {
        SDL_RWclose(rw);
        return "is damaged (it ends before its last table)";
    }
    TTF_Font* font = TTF_OpenFontIndexRW(rw, 1, DefaultFontSize, index);
    if (!font) return "is damaged (it cannot be read as a font)";
    const bool draws = DrawsSample(font, sample);
    TTF_CloseFont(font);
    return draws ? nullptr : "is damaged (it cannot draw the game's text)";
}

// The font shipped in media/ comes first, so the game looks the same on
// every machine. Failing that, asks fontconfig for a face that covers
// Japanese; any face will do when none does. Every face is tried on a line
// of the game's text before it is chosen, so a damaged file is passed over.
bool FindFontFile()
{
    const char* const shipped = "media/VL-Gothic-Regular.ttf";
    const char* problem = FontProblem(shipped, 0, GameTextSample);
    g_text.shippedProblem = problem ? problem : "";
    if (!problem) {
        // Kept as a full path: later fonts are opened whatever the working folder.
        char* full = realpath(shipped, nullptr);
        g_text.fontFile = full ? full : shipped;
        g_text.fontIndex = 0;
        std::free(full);
        return true;
    }
    if (!FcInit()) return false;
    const struct {
        const char* request;
        const char* sample;
    } requests[] = {{":lang=ja", GameTextSample}, {"", LatinTextSample}};
    for (const auto& r : requests) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(r.request));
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
            if (!FontProblem(path, index, r.sample)) {
                g_text.fontFile = path;
                g_text.fontIndex = index;
                found = true;
            }
        }
        FcFontSetDestroy(set);
        if (found) {
            // A shipped font that is there but unusable is worth a word; a
            // missing one is the ordinary way to use the system's fonts.
            if (g_text.shippedProblem != "is missing")
                std::fprintf(stderr, "keldrum: the font %s %s; using %s instead\n", shipped,
                             g_text.shippedProblem.c_str(), g_text.fontFile.c_str());
            return true;
        }
    }
    return false;
}

TTF_Font* OpenFont(int size, int thickness)
{
    if (g_text.fontFile.empty()) return nullptr;
    TTF_Font* font = OpenFontFile(g_text.fontFile.c_str(), size, g_text.fontIndex);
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

struct ImageDraw {
    SDL_Texture* texture = nullptr;
    bool seeThrough = false;
    int width = 0, height = 0;
};

// A copy of a see-through picture with every pixel opaque, for the rare
// draw that ignores its transparency at part opacity; made at that draw.
SDL_Texture* OpaqueCopy(SdlResource& res)
{
    if (res.opaqueTexture) return res.opaqueTexture;
    SDL_Renderer* renderer = g_video.renderer;
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            res.width, res.height);
    if (!target) return nullptr;
    std::vector<Uint32> pixels(static_cast<size_t>(res.width) * res.height);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(res.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(res.texture, 255);
    SDL_RenderCopy(renderer, res.texture, nullptr, nullptr);
    bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), res.width * 4) == 0;
    SdlSelectRenderTarget();
    SDL_DestroyTexture(target);
    if (!read) return nullptr;
    for (Uint32& p : pixels) p |= 0xFF000000u;
    SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          res.width, res.height);
    if (copy && SDL_UpdateTexture(copy, nullptr, pixels.data(), res.width * 4) != 0) {
        SDL_DestroyTexture(copy);
        copy = nullptr;
    }
    res.opaqueTexture = copy;
    return copy;
}

ImageDraw ImageToDraw(int image, int transparent, int blend)
{
    ImageDraw draw;
    std::unique_lock<std::mutex> lock(g_res.mutex);
    SdlDecodeDeferred(lock, image);
    SdlResource* res = SdlReadyResource(image, ResourceImage);
    if (!res) return draw;
    res->lastDrawn = SdlClock::now();
    // Drawn opaque, an image's alpha is ignored: a plain copy of its colours
    // at full opacity, an opaque copy of it at part opacity.
    draw.texture = res->texture;
    if (!transparent && res->seeThrough && blend < 255) {
        SDL_Texture* copy = OpaqueCopy(*res);
        if (copy) draw.texture = copy;
    }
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

void RunOp(const DrawOp& op)
{
    switch (op.kind) {
    case DrawClear:
        SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 0, 255);
        SDL_RenderClear(g_video.renderer);
        break;
    case DrawPicture:
        if (op.ready) DrawImagePicture(op.x, op.y, ImageToDraw(op.handle, op.transparent, op.blend), op.blend);
        break;
    case DrawText: {
        TTF_Font* font = FontOf(op.handle);
        if (font) DrawTextPicture(op.x, op.y, op.text.c_str(), op.colour, font, op.handle, op.blend);
        break;
    }
    }
}

void CopyTexture(SDL_Texture* from, SDL_Texture* to);

// Gives the back screen's texture its own picture again (the front's).
void RestoreBack()
{
    if (!g_backStale) return;
    g_backStale = false;
    CopyTexture(g_video.screens[FrontScreen], g_video.screens[BackScreen]);
}

// Does the first draw of a frame cover every pixel (a clear, or an opaque
// picture over the whole screen)?
bool CoversAll(const DrawOp& op)
{
    if (op.kind == DrawClear) return true;
    if (op.kind != DrawPicture || !op.ready || op.blend < 255) return false;
    ImageDraw draw = ImageToDraw(op.handle, op.transparent, op.blend);
    return draw.texture && !draw.seeThrough && op.x <= 0 && op.y <= 0 && op.x + draw.width >= GameWidth &&
           op.y + draw.height >= GameHeight;
}

// Draws a frame on a screen's texture. Drawing on the front first gives the
// back its own picture back; so does a frame drawn over the back's picture.
void RunFrame(int screen, const std::vector<DrawOp>& frame, bool fresh)
{
    if (screen == FrontScreen || !fresh || frame.empty() || !CoversAll(frame[0]))
        RestoreBack();
    else
        g_backStale = false;  // every pixel is drawn anew
    SDL_SetRenderTarget(g_video.renderer, g_video.screens[screen]);
    for (const DrawOp& op : frame) RunOp(op);
    SdlSelectRenderTarget();
}

// A frame that only clears the screen.
bool IsBareClear(const std::vector<DrawOp>& frame)
{
    return frame.size() == 1 && frame[0].kind == DrawClear;
}

void CopyTexture(SDL_Texture* from, SDL_Texture* to)
{
    SDL_SetRenderTarget(g_video.renderer, to);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(from, 255);
    SDL_RenderCopy(g_video.renderer, from, nullptr, nullptr);
    SdlSelectRenderTarget();
}

// Before a bare clear of the front screen is drawn: keep the picture it
// replaces, unless that picture is itself a bare clear.
void KeepPictureBeforeClear()
{
    const ScreenFrames& front = g_frames[FrontScreen];
    if (front.heldKnown && IsBareClear(front.held)) return;
    if (!g_beforeClear) {
        g_beforeClear = SDL_CreateTexture(g_video.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          GameWidth, GameHeight);
        if (!g_beforeClear) return;
    }
    CopyTexture(g_video.screens[FrontScreen], g_beforeClear);
    g_beforeClearKept = true;
}

std::vector<Uint32> ReadScreen(int screen)
{
    if (screen == BackScreen) RestoreBack();
    std::vector<Uint32> pixels(GameWidth * GameHeight);
    SDL_SetRenderTarget(g_video.renderer, g_video.screens[screen]);
    SDL_RenderReadPixels(g_video.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), GameWidth * 4);
    SdlSelectRenderTarget();
    return pixels;
}

// A frame drawn over the previous picture. True when pixels changed.
bool SettleOverdraw(int screen)
{
    ScreenFrames& frames = g_frames[screen];
    if (frames.pending.empty()) return false;
    bool again = SameFrame(frames.pending, frames.repeated);
    if (again && frames.settled) return false;
    RunFrame(screen, frames.pending, false);
    frames.heldKnown = false;
    std::vector<Uint32> pixels = ReadScreen(screen);
    bool same = again && pixels == frames.lastPixels;
    frames.lastPixels.swap(pixels);
    frames.settled = same;
    if (!again) frames.repeated = frames.pending;
    return !same;
}

// Draws the screen's recorded frame unless that changes nothing. True when
// the screen's pixels changed.
bool SettleScreen(int screen)
{
    ScreenFrames& frames = g_frames[screen];
    if (!frames.recording) return false;
    frames.recording = false;
    bool changed;
    if (!frames.fresh) {
        changed = SettleOverdraw(screen);
    } else {
        changed = !(frames.heldKnown && SameFrame(frames.pending, frames.held));
        if (changed) {
            if (screen == FrontScreen && IsBareClear(frames.pending)) KeepPictureBeforeClear();
            RunFrame(screen, frames.pending, true);
            frames.held.swap(frames.pending);
            frames.heldKnown = true;
        }
        frames.repeated.clear();
        frames.lastPixels.clear();
        frames.settled = false;
    }
    frames.pending.clear();
    if (changed && screen == BackScreen) frames.changed = true;
    return changed;
}

// A draw on the current target, recorded or made at once.
void NoteTargetDrawn(bool atOnce)
{
    if (g_video.drawTarget == FrontScreen) {
        g_frontHoldsBack = false;
        SdlNoteFrontDrawn();
    } else if (atOnce) {
        g_frames[BackScreen].changed = true;
    }
}

void StartFrame(const DrawOp& first)
{
    ScreenFrames& frames = g_frames[g_video.drawTarget];
    if (first.kind == DrawClear) frames.clearedAt = SdlClock::now();
    frames.recording = true;
    frames.fresh = true;
    frames.pending.clear();
    frames.pending.push_back(first);
    NoteTargetDrawn(false);
}

void RecordOp(const DrawOp& op)
{
    ScreenFrames& frames = g_frames[g_video.drawTarget];
    if (!frames.recording) {
        frames.recording = true;
        frames.fresh = false;
        frames.pending.clear();
    }
    frames.pending.push_back(op);
    NoteTargetDrawn(false);
}

// Draws on the back screen are always recorded; on the front screen, only
// within a frame that began with a clear.
bool Recording()
{
    return g_video.drawTarget == BackScreen || g_frames[FrontScreen].recording;
}

// A draw made straight on the current target, outside a recorded frame.
void NoteDrawnDirectly()
{
    g_frames[g_video.drawTarget].heldKnown = false;
    NoteTargetDrawn(true);
}

void CopyBackToFront()
{
    SettleScreen(BackScreen);
    // The textures trade places; the back's texture is brought up to date
    // only if it is drawn over or read. (Already so when the back has not
    // been drawn on since the last flip: the front holds its picture.)
    if (!g_backStale) {
        std::swap(g_video.screens[FrontScreen], g_video.screens[BackScreen]);
        g_backStale = true;
    }
    SdlSelectRenderTarget();
    ScreenFrames& front = g_frames[FrontScreen];
    front.recording = false;  // a frame being recorded is overwritten
    front.pending.clear();
    front.heldKnown = false;
    g_frames[BackScreen].changed = false;
    g_frontHoldsBack = true;
    g_video.frontDirty = true;
}

void DrawTextLine(int x, int y, const char* text, int fontKey, Colour colour)
{
    if (!g_video.renderer || !text || !*text || g_video.blend <= 0) return;
    TTF_Font* font = FontOf(fontKey);
    if (!font) return;
    if (Recording()) {
        RecordOp(DrawOp{DrawText, x, y, fontKey, false, 0, g_video.blend, colour, text});
        return;
    }
    if (g_video.drawTarget == FrontScreen) RestoreBack();
    DrawTextPicture(x, y, text, colour, font, fontKey, g_video.blend);
    NoteDrawnDirectly();
}

}  // namespace

bool SdlHoldingBareClear(SdlClock::time_point* until)
{
    // The next screen is usually drawn within a few milliseconds of the
    // clear; a clear left bare this long is a black screen meant as such.
    const SdlClock::duration hold = std::chrono::milliseconds(250);
    const ScreenFrames& front = g_frames[FrontScreen];
    if (!front.recording || !front.fresh || !IsBareClear(front.pending)) return false;
    if (SdlClock::now() - front.clearedAt >= hold) return false;
    if (until) *until = front.clearedAt + hold;
    return true;
}

bool SdlSettleFront()
{
    if (!g_frames[FrontScreen].recording) return true;
    return SettleScreen(FrontScreen);
}

void SdlReleaseDrawing()
{
    g_frames[FrontScreen] = ScreenFrames();
    g_frames[BackScreen] = ScreenFrames();
    g_frontHoldsBack = false;
    g_backStale = false;
    if (g_beforeClear) SDL_DestroyTexture(g_beforeClear);
    g_beforeClear = nullptr;
    g_beforeClearKept = false;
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

void SelectShownScreen()
{
    g_video.drawTarget = FrontScreen;
    if (!g_video.renderer) return;
    ScreenFrames& front = g_frames[FrontScreen];
    if (front.recording && front.fresh && IsBareClear(front.pending)) {
        // The clear has not been drawn: the front still holds the picture.
        front.recording = false;
        front.pending.clear();
    } else if (!front.recording && front.heldKnown && IsBareClear(front.held) && g_beforeClearKept) {
        RestoreBack();
        CopyTexture(g_beforeClear, g_video.screens[FrontScreen]);
        front.heldKnown = false;
        g_frontHoldsBack = false;
        SdlNoteFrontDrawn();
    }
    SdlSelectRenderTarget();
}

int GetDrawTarget()
{
    return g_video.drawTarget;
}

void FlipScreen()
{
    if (!g_video.renderer) return;
    SettleScreen(BackScreen);
    if (g_frames[BackScreen].changed || !g_frontHoldsBack) CopyBackToFront();
    // Shown at the display's rate: wait for the frame tick, then present
    // (or only keep the beat when the picture is the same as before).
    SdlClock::time_point shownBefore = g_video.lastPresent;
    SdlClock::time_point due = SdlNextPresentTime();
    g_video.flipping = true;
    // SDL's waits count whole milliseconds and so end up to one late: wait
    // to a millisecond before the tick, then sleep the rest to the
    // microsecond, so that frames leave one display interval apart.
    const SdlClock::time_point waitEnd = due - std::chrono::milliseconds(1);
    const unsigned pressesBefore = g_video.pressCount;
    while (!g_video.closed && g_video.lastPresent == shownBefore && SdlClock::now() < waitEnd) {
        SdlWaitUntil(waitEnd, true);
        if (g_video.pressCount != pressesBefore && g_video.lastPresent == shownBefore) {
            // A press came while this frame waited for its tick: the screen
            // answers it in a frame drawn now and shown at that same tick,
            // rather than a frame later (a digit shows within a frame of
            // its press).
            g_video.flipping = false;
            g_video.pumpTick = g_video.lastPresent - g_video.framePeriod;
            return;
        }
    }
    if (!g_video.closed && g_video.lastPresent == shownBefore) std::this_thread::sleep_until(due);
    if (!g_video.closed && g_video.lastPresent == shownBefore) {
        if (g_video.frontDirty || g_video.exposed)
            SdlPresent();
        else
            SdlSkipPresent();
    }
    g_video.flipping = false;
    // This frame is paced: the next PumpMessages need not wait for a tick
    // of its own (which could fall just before the next present and make it late).
    g_video.pumpTick = g_video.lastPresent - g_video.framePeriod;
    if (!g_video.closed) SdlIdleWhileStill();
}

void ClearScreen()
{
    if (!g_video.renderer) return;
    StartFrame(DrawOp{DrawClear, 0, 0, -1, false, 0, 255, 0, {}});
}

Colour MakeColor(int r, int g, int b)
{
    auto clamp = [](int v) { return static_cast<Colour>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

void DrawImage(int x, int y, int image, int transparent)
{
    if (!g_video.renderer || g_video.blend <= 0) return;
    ImageDraw draw = ImageToDraw(image, transparent, g_video.blend);
    DrawOp op = {DrawPicture, x, y, image, draw.texture != nullptr, transparent, g_video.blend, 0, {}};
    bool coversAll = draw.texture && !draw.seeThrough && g_video.blend >= 255 && x <= 0 && y <= 0 &&
                     x + draw.width >= GameWidth && y + draw.height >= GameHeight;
    if (coversAll) {
        StartFrame(op);
        return;
    }
    if (Recording()) {
        RecordOp(op);
        return;
    }
    if (!draw.texture) return;
    if (g_video.drawTarget == FrontScreen) RestoreBack();
    DrawImagePicture(x, y, draw, g_video.blend);
    NoteDrawnDirectly();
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
    int handle = SdlAddResource(ResourceFont, ResourceReady, "");
    g_res.items[handle].font = font;
    return handle;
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
    // A front frame drawn here has not been shown yet: the next repaint shows it.
    if (SettleScreen(screen) && screen == FrontScreen) g_video.exposed = true;
    if (screen == BackScreen) RestoreBack();
    SDL_SetRenderTarget(g_video.renderer, g_video.screens[screen]);
    SDL_Rect spot = {x, y, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(g_video.renderer, &spot, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SdlSelectRenderTarget();
    return pixel & 0xFFFFFF;
}

std::vector<Colour> SdlProbeScreen(int screen)
{
    std::vector<Colour> colours;
    if (!g_video.renderer || (screen != FrontScreen && screen != BackScreen)) return colours;
    if (SettleScreen(screen) && screen == FrontScreen) g_video.exposed = true;
    for (Uint32 pixel : ReadScreen(screen)) colours.push_back(pixel & 0xFFFFFF);
    return colours;
}

int SdlSaveScreen(int screen, const char* pngPath)
{
    if (!g_video.renderer || (screen != FrontScreen && screen != BackScreen)) return -1;
    if (SettleScreen(screen) && screen == FrontScreen) g_video.exposed = true;
    std::vector<Uint32> pixels = ReadScreen(screen);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), GameWidth, GameHeight, 32, GameWidth * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return -1;
    // The screens' alpha channel means nothing: save the picture opaque.
    for (Uint32& p : pixels) p |= 0xFF000000u;
    int result = IMG_SavePNG(surface, pngPath) == 0 ? 0 : -1;
    SDL_FreeSurface(surface);
    return result;
}

int SdlTextWidth(const char* text, int font)
{
    TTF_Font* face = FontOf(font);
    int w = 0, h = 0;
    if (!face || TTF_SizeUTF8(face, text, &w, &h) != 0) return -1;
    return w;
}
