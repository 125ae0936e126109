// SDL implementation of platform.h: reading and decoding pictures. A
// picture is sized from its header before it is read, and one larger than
// any game picture is refused. Decoding runs on the loader threads (or at
// once); the texture of an image is made on the game's thread.
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/picture_header.h"
#include "platform/platform_sdl_state.h"

namespace {

// The largest picture accepted, on either side (16 megapixels at most), and
// the largest picture file read.
enum { MaxPictureSide = 4096 };

const Sint64 MaxPictureFileBytes = Sint64(64) << 20;

size_t ReadMediaAt(void* file, long long offset, unsigned char* buffer, size_t count)
{
    SDL_RWops* rw = static_cast<SDL_RWops*>(file);
    if (SDL_RWseek(rw, offset, RW_SEEK_SET) != offset) return 0;
    return SDL_RWread(rw, buffer, 1, count);
}

// Reads a picture's size from its header (PNG, JPEG or BMP) and rewinds.
// Says why the file cannot be used ("" when it can): empty, of any other
// kind or with a short header, or larger than any game picture. Such a file
// is never decoded.
std::string PictureProblem(SDL_RWops* rw, int* width, int* height)
{
    const Sint64 bytes = SDL_RWsize(rw);
    if (bytes == 0) return "is empty";
    char why[160];
    if (bytes > MaxPictureFileBytes) {
        std::snprintf(why, sizeof why, "is too large (%lld MB; a picture file of the game is at most %lld MB)",
                      static_cast<long long>((bytes + (1 << 20) - 1) >> 20),
                      static_cast<long long>(MaxPictureFileBytes >> 20));
        return why;
    }
    if (ReadPictureHeader(ReadMediaAt, rw, width, height) == PictureUnknown || *width <= 0 || *height <= 0)
        return "is not a PNG, JPEG or BMP picture the game can read";
    if (*width > MaxPictureSide || *height > MaxPictureSide) {
        std::snprintf(why, sizeof why, "is too large (%d x %d pixels; a picture of the game is at most %d on a side)",
                      *width, *height, static_cast<int>(MaxPictureSide));
        return why;
    }
    return SDL_RWseek(rw, 0, RW_SEEK_SET) == 0 ? "" : "cannot be read";
}

// Decodes to 32-bit ARGB and notes whether any pixel is see-through. A
// picture of plain 24-bit colour (no alpha, no colour key) has nothing to
// see through and stays as it is, a quarter smaller, until its texture is
// made (see SdlFinishImage).
SdlDecodedImage DecodeLoaded(SDL_Surface* loaded)
{
    SdlDecodedImage image;
    if (!loaded) return image;
    if (loaded->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_HasColorKey(loaded)) {
        image.surface = loaded;
        return image;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return image;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    bool seeThrough = false;
    for (int y = 0; y < surface->h && !seeThrough; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                seeThrough = true;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    image.surface = surface;
    image.seeThrough = seeThrough;
    return image;
}

}  // namespace

// A picture file read whole, once its header shows a kind and a size the
// game can use; null otherwise, or when the loaders stop meanwhile.
Uint8* SdlReadPictureFile(const std::string& path, size_t* size, int* width, int* height)
{
    *size = 0;
    SDL_RWops* rw = SdlOpenMediaFile(path.c_str());
    if (!rw) return nullptr;
    const std::string problem = PictureProblem(rw, width, height);
    if (!problem.empty()) {
        SDL_RWclose(rw);
        SdlReportUnusableMedia(path, "picture", problem);
        return nullptr;
    }
    return SdlReadOpenedFile(rw, size);
}

namespace {

// Decodes the picture file at `path`, held in memory (its header is checked again).
SdlDecodedImage DecodeBytes(const Uint8* bytes, size_t size, const std::string& path)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return SdlDecodedImage();
    int width = 0, height = 0;
    if (!PictureProblem(rw, &width, &height).empty()) {
        SDL_RWclose(rw);
        return SdlDecodedImage();
    }
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) SdlReportUnusableMedia(path, "picture", std::string("cannot be decoded: ") + IMG_GetError());
    return DecodeLoaded(loaded);
}

}  // namespace

SdlDecodedImage SdlDecodeImage(const std::string& path)
{
    size_t size = 0;
    int width = 0, height = 0;
    Uint8* bytes = SdlReadPictureFile(path, &size, &width, &height);
    if (!bytes) return SdlDecodedImage();
    SdlDecodedImage image = DecodeBytes(bytes, size, path);
    SDL_free(bytes);
    return image;
}

// Decodes a deferred picture's held file with the lock let go, marking it
// as being decoded meanwhile. The caller finds its record again afterwards.
SdlDecodedImage SdlDecodeHeldFile(std::unique_lock<std::mutex>& lock, SdlResource& res)
{
    res.decoding = true;
    const Uint8* bytes = res.fileBytes;
    size_t size = res.fileSize;
    const std::string path = res.path;
    lock.unlock();
    SdlDecodedImage image = DecodeBytes(bytes, size, path);
    lock.lock();
    return image;
}

void SdlStoreDeferredDecode(SdlResource& res, SdlDecodedImage& image)
{
    res.decoding = false;
    res.deferred = false;
    if (res.fileBytes) SDL_free(res.fileBytes);
    res.fileBytes = nullptr;
    res.fileSize = 0;
    res.surface = image.surface;
    res.seeThrough = image.seeThrough;
    res.state = image.surface ? ResourceDecoded : ResourceInvalid;
    res.lastDrawn = SdlClock::now();  // decoded ahead: kept a while, as if drawn
    if (image.surface) {
        res.width = image.surface->w;
        res.height = image.surface->h;
    }
    image = SdlDecodedImage();
}

void SdlStoreImage(SdlResource& res, const SdlDecodedImage& image)
{
    if (!image.surface) {
        res.state = ResourceInvalid;
        return;
    }
    res.lastDrawn = SdlClock::now();
    res.surface = image.surface;
    res.opaqueSurface = image.opaqueSurface;
    res.seeThrough = image.seeThrough;
    res.width = image.surface->w;
    res.height = image.surface->h;
    res.state = ResourceDecoded;
}

namespace {

// A picture's texture, filled a band of rows at a time: a 24-bit picture is
// never held twice over in 32 bits, as a whole conversion would. A picture
// that texts are written into is a texture that can be drawn on.
SDL_Texture* TextureByBands(SDL_Surface* surface, bool writable)
{
    SDL_Texture* texture =
        SDL_CreateTexture(g_video.renderer, SDL_PIXELFORMAT_ARGB8888,
                          writable ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (!texture) return nullptr;
    enum { BandRows = 32 };
    const int pitch = surface->w * 4;
    std::vector<Uint8> band(static_cast<size_t>(pitch) * BandRows);
    for (int y = 0; y < surface->h; y += BandRows) {
        const int rows = surface->h - y < BandRows ? surface->h - y : BandRows;
        const Uint8* from = static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        SDL_Rect area = {0, y, surface->w, rows};
        if (SDL_ConvertPixels(surface->w, rows, surface->format->format, from, surface->pitch, SDL_PIXELFORMAT_ARGB8888,
                              band.data(), pitch) != 0 ||
            SDL_UpdateTexture(texture, &area, band.data(), pitch) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
    }
    return texture;
}

}  // namespace

void SdlFreePicture(SdlResource& res)
{
    for (SDL_Texture** texture : {&res.texture, &res.opaqueTexture}) {
        if (*texture) SDL_DestroyTexture(*texture);
        *texture = nullptr;
    }
    for (SDL_Surface** surface : {&res.surface, &res.opaqueSurface}) {
        SDL_FreeSurface(*surface);
        *surface = nullptr;
    }
    if (res.kind == ResourceImage && res.fileBytes) SDL_free(res.fileBytes);
    if (res.kind == ResourceImage) res.fileBytes = nullptr;
    res.fileSize = 0;
    res.deferred = false;
}

// Makes the textures of a decoded image (game thread only, once the window is made).
void SdlFinishImage(SdlResource& res)
{
    if (!g_video.renderer) return;  // decoded before the window was made: kept for it
    res.texture = res.writable || res.surface->format->format == SDL_PIXELFORMAT_RGB24
                      ? TextureByBands(res.surface, res.writable)
                      : SDL_CreateTextureFromSurface(g_video.renderer, res.surface);
    if (res.opaqueSurface) res.opaqueTexture = SDL_CreateTextureFromSurface(g_video.renderer, res.opaqueSurface);
    SDL_FreeSurface(res.surface);
    res.surface = nullptr;
    if (res.opaqueSurface) SDL_FreeSurface(res.opaqueSurface);
    res.opaqueSurface = nullptr;
    res.state = res.texture ? ResourceReady : ResourceInvalid;
    res.lastDrawn = SdlClock::now();
}
