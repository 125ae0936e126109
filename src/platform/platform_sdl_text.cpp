// SDL implementation of platform.h: text and fonts. The font is chosen at
// start-up (the shipped one, else one fontconfig offers that draws the
// game's text); each line drawn is rendered once and kept for the frames
// that draw it again.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "app/posix_compat.h"
#include "platform/picture_header.h"
#include "platform/platform_sdl_state.h"

SdlText g_text;

namespace {

enum { DefaultFontSize = 16, TextCacheLimit = 512, TextFormatLimit = 2048 };
// The cached pictures of texts take at most this much. Past it they are all
// let go: a screen draws the same few lines frame after frame and renders
// them once more, while a story that shows hundreds of lines never holds
// more than its latest pages' (every screen's own texts fit with room to
// spare; the credits roll's twenty, drawn on black, take some 2 MB).
const size_t TextCacheBytes = 4 * 1024 * 1024;

size_t PictureBytes(const SdlTextEntry& entry)
{
    return entry.texture ? static_cast<size_t>(entry.width) * static_cast<size_t>(entry.height) * 4 : 0;
}

// A line of the game's own text, with its kinds of characters: a face is
// taken only when it draws all of it. A face without Japanese is the last
// resort, and must draw the Latin part.
const char* const GameTextSample = "Now Loading 0123456789 EAT BITE HIGH&LOW ファイルが読み込めないよ！勝負開始";

[[maybe_unused]] const char* const LatinTextSample = "Now Loading 0123456789 EAT BITE HIGH&LOW";

// False when a table of the face lies past the end of the file, as in a
// file cut short. Files other than TrueType or OpenType pass.
bool TablesInsideFile(SDL_RWops* rw, long index)
{
    const Sint64 size = SDL_RWsize(rw);
    unsigned char head[12];
    if (size < 12 || SDL_RWread(rw, head, 1, 12) != 12) return false;
    if (std::memcmp(head, "ttcf", 4) == 0) {
        unsigned char at[4];
        if (index < 0 || static_cast<Uint32>(index) >= ReadBigEndian(head + 8, 4) ||
            SDL_RWseek(rw, 12 + 4 * index, RW_SEEK_SET) < 0 || SDL_RWread(rw, at, 1, 4) != 4 ||
            SDL_RWseek(rw, ReadBigEndian(at, 4), RW_SEEK_SET) < 0 || SDL_RWread(rw, head, 1, 12) != 12)
            return false;
    }
    const Uint32 version = ReadBigEndian(head, 4);
    if (version != 0x00010000u && std::memcmp(head, "OTTO", 4) != 0 && std::memcmp(head, "true", 4) != 0)
        return SDL_RWseek(rw, 0, RW_SEEK_SET) == 0;
    const int tables = (head[4] << 8) | head[5];
    for (int i = 0; i < tables; ++i) {
        unsigned char record[16];
        if (SDL_RWread(rw, record, 1, 16) != 16) return false;
        if (static_cast<Sint64>(ReadBigEndian(record + 8, 4)) + ReadBigEndian(record + 12, 4) > size) return false;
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
        for (int i = 0; i < extra && *p; ++i, ++p)
            code = (code << 6) | (static_cast<unsigned char>(*p) & 0x3F);
        if (code != ' ' && !TTF_GlyphIsProvided32(font, code)) return false;
    }
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, sample, white);
    if (!line) return false;
    bool ink = false;
    if (SDL_LockSurface(line) == 0) {
        for (int y = 0; y < line->h && !ink; ++y) {
            const Uint32* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(line->pixels) + y * line->pitch);
            for (int x = 0; x < line->w && !ink; ++x)
                ink = (row[x] & line->format->Amask) != 0;
        }
        SDL_UnlockSurface(line);
    }
    SDL_FreeSurface(line);
    return ink;
}

// Null when the face can draw the sample; otherwise what is wrong with it.
const char* FontProblem(const char* file, long index, const char* sample)
{
    if (!TTF_WasInit()) return "cannot be opened";
    struct stat info;
    if (stat(file, &info) != 0) return "is missing";
    if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
    SDL_RWops* rw = SdlOpenMediaFile(file);  // regular files only, never blocks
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

// A face of the system's that draws the game's text (Japanese first; any
// face will do when none does), as g_text's font; false when none does.
#ifdef _WIN32
bool FindSystemFont()
{
    // Windows: the system's Japanese faces, then any of its usual ones.
    const char* windows = std::getenv("WINDIR");
    const std::string fonts = std::string(windows ? windows : "C:\\Windows") + "\\Fonts\\";
    const struct {
        const char* file;
        const char* sample;
    } systemFonts[] = {
        {"YuGothM.ttc", GameTextSample},  {"meiryo.ttc", GameTextSample}, {"msgothic.ttc", GameTextSample},
        {"segoeui.ttf", LatinTextSample}, {"arial.ttf", LatinTextSample}, {"tahoma.ttf", LatinTextSample},
    };
    for (const auto& f : systemFonts) {
        const std::string path = fonts + f.file;
        if (FontProblem(path.c_str(), 0, f.sample)) continue;
        g_text.fontFile = path;
        g_text.fontIndex = 0;
        return true;
    }
    return false;
}
#elif defined(__EMSCRIPTEN__)
bool FindSystemFont() { return false; }  // the page lends the game no fonts: only the shipped one
#else
bool FindSystemFont()
{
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
        if (found) return true;
    }
    return false;
}
#endif

// The font shipped in media/ comes first, so the game looks the same on
// every machine; failing that, one of the system's. Every face is tried on
// a line of the game's text before it is chosen, so a damaged file is
// passed over.
bool FindFontFile()
{
    const char* const shipped = "media/VL-Gothic-Regular.ttf";
    const char* problem = FontProblem(shipped, 0, GameTextSample);
    g_text.shippedProblem = problem ? problem : "";
    if (!problem) {
        // Kept as full paths: later fonts are opened whatever the working folder.
        char* full = realpath(shipped, nullptr);
        g_text.fontFile = full ? full : shipped;
        g_text.fontIndex = 0;
        std::free(full);
        const char* const latin = "media/VL-PGothic-Regular.ttf";
        full = FontProblem(latin, 0, LatinTextSample) ? nullptr : realpath(latin, nullptr);
        g_text.latinFontFile = full ? full : "";
        std::free(full);
        return true;
    }
    if (!FindSystemFont()) return false;
    // A shipped font that is there but unusable is worth a word; a missing
    // one is the ordinary way to use the system's fonts.
    if (g_text.shippedProblem != "is missing")
        std::fprintf(stderr, "keldrum: the font %s %s; using %s instead\n", shipped, g_text.shippedProblem.c_str(),
                     g_text.fontFile.c_str());
    return true;
}

TTF_Font* OpenFontFile(const std::string& file, long index, int size, int thickness)
{
    SDL_RWops* rw = file.empty() || !TTF_WasInit() ? nullptr : SdlOpenMediaFile(file.c_str());
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, size, index) : nullptr;
    if (font && thickness >= 7) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return font;
}

TTF_Font* OpenFont(int size, int thickness) { return OpenFontFile(g_text.fontFile, g_text.fontIndex, size, thickness); }

// Latin text reads better in the proportional face of the game's family,
// shipped beside it; without that face the game's face draws everything.
TTF_Font* OpenLatinFont(int size, int thickness)
{
    return OpenFontFile(g_text.latinFontFile, 0, size, thickness);
}

// A line without Japanese: every character below U+3000, where the CJK
// blocks begin (in UTF-8 those all start with a byte of 0xE3 or more).
bool IsLatinLine(const char* text)
{
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c >= 0xE3) return false;
    }
    return true;
}

// A line of text as a picture. One line per call: a line feed is drawn as a
// blank, never wraps. No texture when it cannot be drawn.
SdlTextEntry RenderLine(TTF_Font* font, const char* text, Colour colour)
{
    std::string line = text;
    for (char& c : line) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    SDL_Color fill = {static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                      static_cast<Uint8>(colour & 0xFF), 255};
    SdlTextEntry entry = {nullptr, 0, 0};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), fill);
    if (surface) {
        entry.texture = SDL_CreateTextureFromSurface(g_video.renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    return entry;
}

void DrawLine(const SdlTextEntry& picture, int x, int y)
{
    if (!picture.texture) return;
    SDL_SetTextureAlphaMod(picture.texture, static_cast<Uint8>(g_video.blend));
    SDL_Rect dest = {x, y, picture.width, picture.height};
    SDL_RenderCopy(g_video.renderer, picture.texture, nullptr, &dest);
}

void ForgetTexts()
{
    for (auto& kept : g_text.cache) {
        if (kept.second.texture) SDL_DestroyTexture(kept.second.texture);
    }
    g_text.cache.clear();
    g_text.cacheBytes = 0;
}

// The rendered picture of a text, made once and kept for the frames that
// draw it again.
const SdlTextEntry& TextPicture(TTF_Font* font, int fontKey, const char* text, Colour colour)
{
    std::string key = std::to_string(fontKey) + ':' + std::to_string(colour) + ':' + text;
    auto found = g_text.cache.find(key);
    if (found != g_text.cache.end()) return found->second;
    // A text that cannot be drawn is remembered too, so it is not retried
    // every frame.
    const SdlTextEntry entry = RenderLine(font, text, colour);
    if (g_text.cache.size() >= TextCacheLimit || g_text.cacheBytes + PictureBytes(entry) > TextCacheBytes)
        ForgetTexts();
    g_text.cacheBytes += PictureBytes(entry);
    return g_text.cache.emplace(std::move(key), entry).first->second;
}

void DrawTextLine(int x, int y, const char* text, int fontKey, Colour colour)
{
    if (!g_video.renderer || !text || !*text || g_video.blend <= 0) return;
    TTF_Font* font = SdlFaceOf(fontKey, text);
    if (!font) return;
    SdlNoteDraw(SdlDraw{SdlDrawText, x, y, fontKey, 0, 0, g_video.blend, colour}, false, text);
    DrawLine(TextPicture(font, fontKey, text, colour), x, y);
}

}  // namespace

void SdlDrawTextAgain(int x, int y, const char* text, int fontKey, Colour colour)
{
    TTF_Font* font = SdlFaceOf(fontKey, text);
    if (font) DrawLine(TextPicture(font, fontKey, text, colour), x, y);
}

void SdlForgetTextPictures() { ForgetTexts(); }

TTF_Font* SdlFontOf(int fontKey)
{
    if (fontKey < 0) return g_text.defaultFont;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    SdlResource* res = SdlReadyResource(fontKey, ResourceFont);
    return res ? res->font : nullptr;
}

TTF_Font* SdlFaceOf(int fontKey, const char* text)
{
    TTF_Font* latin = nullptr;
    if (IsLatinLine(text)) {
        if (fontKey < 0) {
            latin = g_text.latinFont;
        } else {
            std::lock_guard<std::mutex> lock(g_res.mutex);
            SdlResource* res = SdlReadyResource(fontKey, ResourceFont);
            latin = res ? res->latinFont : nullptr;
        }
    }
    return latin ? latin : SdlFontOf(fontKey);
}

bool SdlOpenDefaultFont()
{
    if (g_text.fontFile.empty() && !FindFontFile()) return false;
    g_text.defaultFont = OpenFont(DefaultFontSize, 6);
    g_text.latinFont = g_text.defaultFont ? OpenLatinFont(DefaultFontSize, 6) : nullptr;
    return g_text.defaultFont != nullptr;
}

void SdlReleaseText()
{
    ForgetTexts();
    for (TTF_Font** font : {&g_text.defaultFont, &g_text.latinFont}) {
        if (*font) TTF_CloseFont(*font);
        *font = nullptr;
    }
}

// ---- text -------------------------------------------------------------------

void DrawTextAt(int x, int y, const char* text, Colour colour) { DrawTextLine(x, y, text, -1, colour); }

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
    if (!g_video.started || g_video.closed) return -1;  // closed: the process is ending
    if (size <= 0) size = DefaultFontSize;
    TTF_Font* font = OpenFont(size, thickness);
    if (!font) return -1;
    TTF_Font* latin = OpenLatinFont(size, thickness);
    std::lock_guard<std::mutex> lock(g_res.mutex);
    int handle = SdlAddResource(ResourceFont, ResourceReady, "");
    g_res.items[handle].font = font;
    g_res.items[handle].latinFont = latin;
    return handle;
}

void DrawTextWithFont(int x, int y, const char* text, Colour colour, int font)
{
    if (font < 0) return;  // an invalid font draws nothing
    DrawTextLine(x, y, text, font, colour);
}

int DrawTextOnImage(int image, int x, int y, const char* text, Colour colour, int font)
{
    if (!g_video.renderer || !text || font < 0) return -1;
    TTF_Font* ttf = SdlFaceOf(font, text);
    SDL_Texture* picture = ttf ? SdlWritableImage(image) : nullptr;
    if (!picture || SDL_SetRenderTarget(g_video.renderer, picture) != 0) {
        SdlTargetBackScreen();
        return -1;
    }
    if (*text && g_video.blend > 0) {
        // The picture keeps the line: it is not kept for drawing again.
        const SdlTextEntry line = RenderLine(ttf, text, colour);
        DrawLine(line, x, y);
        if (line.texture) SDL_DestroyTexture(line.texture);
    }
    SdlTargetBackScreen();
    SdlNoteTextWritten();
    return 0;
}
