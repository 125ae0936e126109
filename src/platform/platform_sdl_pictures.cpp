// SDL implementation of platform.h: reading and decoding pictures. A
// picture is sized from its header before it is read, and one larger than
// any game picture is refused. Decoding runs on the loader threads (or at
// once); the texture of an image is made on the game's thread.
#include <SDL_image.h>

#include <cstdint>

#include "platform/platform_sdl_state.h"

namespace {

// The largest picture accepted, on either side (16 megapixels at most), and
// the largest picture file read.
enum { MaxPictureSide = 4096 };

const Sint64 MaxPictureFileBytes = Sint64(64) << 20;

int BigEndian32(const unsigned char* p)
{
    return static_cast<int>((Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3]);
}

int LittleEndian32(const unsigned char* p)
{
    return static_cast<int>(Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16) | (Uint32(p[3]) << 24));
}

// Width and height of a JPEG from its frame header, walking the segments
// before it. False when there is none.
bool JpegSize(SDL_RWops* rw, int* width, int* height)
{
    unsigned char byte = 0;
    for (int segments = 0; segments < 10000; ++segments) {
        // Find the next marker: stray bytes before it are skipped (as the
        // decoder does), then 0xFF and any fill bytes.
        int stray = 0;
        do {
            if (SDL_RWread(rw, &byte, 1, 1) != 1 || ++stray > 65536) return false;
        } while (byte != 0xFF);
        do {
            if (SDL_RWread(rw, &byte, 1, 1) != 1) return false;
        } while (byte == 0xFF);
        const int marker = byte;
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame header
        unsigned char head[7];
        if (SDL_RWread(rw, head, 1, 2) != 2) return false;
        const int length = (head[0] << 8) | head[1];
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || SDL_RWread(rw, head, 1, 5) != 5) return false;
            *height = (head[1] << 8) | head[2];
            *width = (head[3] << 8) | head[4];
            return true;
        }
        if (SDL_RWseek(rw, length - 2, RW_SEEK_CUR) < 0) return false;
    }
    return false;
}

// Reads a picture's size from its header (PNG, JPEG or BMP) and rewinds.
// False for any other kind of file, a short header, or a picture larger
// than MaxPictureSide on a side: such a file is never decoded.
bool PictureSizeAcceptable(SDL_RWops* rw)
{
    unsigned char head[26] = {};
    const size_t got = SDL_RWread(rw, head, 1, sizeof head);
    int width = 0, height = 0;
    const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (got >= 24 && SDL_memcmp(head, png, 8) == 0 && SDL_memcmp(head + 12, "IHDR", 4) == 0) {
        width = BigEndian32(head + 16);
        height = BigEndian32(head + 20);
    } else if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        if (LittleEndian32(head + 14) == 12) {  // the old OS/2 header: 16-bit sides
            width = head[18] | (head[19] << 8);
            height = head[20] | (head[21] << 8);
        } else {
            width = LittleEndian32(head + 18);
            height = LittleEndian32(head + 22);
            if (height < 0 && height != INT32_MIN) height = -height;  // stored top-down
        }
    } else if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0 || !JpegSize(rw, &width, &height)) return false;
    } else {
        return false;
    }
    if (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide) return false;
    return SDL_RWseek(rw, 0, RW_SEEK_SET) == 0;
}

// Decodes to 32-bit ARGB and notes whether any pixel is see-through.
SdlDecodedImage DecodeLoaded(SDL_Surface* loaded)
{
    SdlDecodedImage image;
    if (!loaded) return image;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return image;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    bool seeThrough = false;
    for (int y = 0; y < surface->h && !seeThrough; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                            y * surface->pitch);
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
Uint8* SdlReadPictureFile(const std::string& path, size_t* size)
{
    *size = 0;
    SDL_RWops* rw = SdlOpenMediaFile(path.c_str());
    if (!rw) return nullptr;
    if (!PictureSizeAcceptable(rw) || SDL_RWsize(rw) > MaxPictureFileBytes) {
        SDL_RWclose(rw);
        return nullptr;
    }
    return SdlReadOpenedFile(rw, size);
}

namespace {

// Decodes a picture file held in memory (its header is checked again).
SdlDecodedImage DecodeBytes(const Uint8* bytes, size_t size)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return SdlDecodedImage();
    if (!PictureSizeAcceptable(rw)) {
        SDL_RWclose(rw);
        return SdlDecodedImage();
    }
    return DecodeLoaded(IMG_Load_RW(rw, 1));
}

}  // namespace

SdlDecodedImage SdlDecodeImage(const std::string& path)
{
    size_t size = 0;
    Uint8* bytes = SdlReadPictureFile(path, &size);
    if (!bytes) return SdlDecodedImage();
    SdlDecodedImage image = DecodeBytes(bytes, size);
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
    lock.unlock();
    SdlDecodedImage image = DecodeBytes(bytes, size);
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
    res.surface = image.surface;
    res.opaqueSurface = image.opaqueSurface;
    res.seeThrough = image.seeThrough;
    res.width = image.surface->w;
    res.height = image.surface->h;
    res.state = ResourceDecoded;
}

// Makes the textures of a decoded image (game thread only).
void SdlFinishImage(SdlResource& res)
{
    res.texture = SDL_CreateTextureFromSurface(g_video.renderer, res.surface);
    if (res.opaqueSurface) res.opaqueTexture = SDL_CreateTextureFromSurface(g_video.renderer, res.opaqueSurface);
    SDL_FreeSurface(res.surface);
    res.surface = nullptr;
    if (res.opaqueSurface) SDL_FreeSurface(res.opaqueSurface);
    res.opaqueSurface = nullptr;
    res.state = res.texture ? ResourceReady : ResourceInvalid;
    res.lastDrawn = SdlClock::now();
}
