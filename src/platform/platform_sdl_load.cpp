// SDL implementation of platform.h: image and sound files, handles and
// background loading. With background loading on, a load returns its handle
// at once and two worker threads decode the file (IMG_Load, Mix_LoadWAV);
// the texture of an image is made on the game's thread, when IsLoading
// finds it decoded or at its first draw.
//
// Only regular files reach a decoder: a directory, FIFO or device in place
// of a media file is a failed load, and files are opened without blocking.
// A picture is sized from its header before it is decoded, and one larger
// than any game picture is refused. Decoding in progress gives up as soon as
// the platform stops, so a large picture never holds up the window's close.
#include <SDL_image.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform_sdl_state.h"

SdlResources g_res;

namespace {

enum { LoaderThreads = 2 };
// The largest picture accepted, on either side (16 megapixels at most).
enum { MaxPictureSide = 4096 };

// Set while the platform stops: reads of media files in progress fail, so
// the decoders working on them give up.
std::atomic<bool> g_abandonReads{false};

struct DecodedImage {
    SDL_Surface* surface = nullptr;
    SDL_Surface* opaqueSurface = nullptr;
    bool seeThrough = false;
};

std::FILE* FileOf(SDL_RWops* rw)
{
    return static_cast<std::FILE*>(rw->hidden.unknown.data1);
}

Sint64 MediaSize(SDL_RWops* rw)
{
    struct stat info;
    if (fstat(fileno(FileOf(rw)), &info) != 0) return -1;
    return static_cast<Sint64>(info.st_size);
}

Sint64 MediaSeek(SDL_RWops* rw, Sint64 offset, int whence)
{
    int from = whence == RW_SEEK_CUR ? SEEK_CUR : whence == RW_SEEK_END ? SEEK_END : SEEK_SET;
    if (fseeko(FileOf(rw), static_cast<off_t>(offset), from) != 0) return SDL_SetError("seek failed");
    return static_cast<Sint64>(ftello(FileOf(rw)));
}

size_t MediaRead(SDL_RWops* rw, void* buffer, size_t size, size_t count)
{
    if (g_abandonReads.load(std::memory_order_relaxed)) return 0;
    return std::fread(buffer, size, count, FileOf(rw));
}

size_t MediaWrite(SDL_RWops*, const void*, size_t, size_t)
{
    return 0;
}

int MediaClose(SDL_RWops* rw)
{
    int status = std::fclose(FileOf(rw));
    SDL_FreeRW(rw);
    return status == 0 ? 0 : -1;
}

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

// Decodes to 32-bit ARGB. An image with see-through pixels also gets a copy
// with its alpha forced to 255, for draws that ignore transparency.
DecodedImage DecodeImage(const std::string& path)
{
    DecodedImage image;
    SDL_RWops* rw = SdlOpenMediaFile(path.c_str());
    if (!rw) return image;
    if (!PictureSizeAcceptable(rw)) {
        SDL_RWclose(rw);
        return image;
    }
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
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
    if (seeThrough) {
        SDL_Surface* opaque = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (opaque) {
            SDL_SetSurfaceBlendMode(opaque, SDL_BLENDMODE_NONE);
            for (int y = 0; y < opaque->h; ++y) {
                Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(opaque->pixels) + y * opaque->pitch);
                for (int x = 0; x < opaque->w; ++x) row[x] |= 0xFF000000u;
            }
        }
        image.opaqueSurface = opaque;
    }
    image.surface = surface;
    image.seeThrough = seeThrough;
    return image;
}

void StoreImage(SdlResource& res, const DecodedImage& image)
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

void FreeDecoded(DecodedImage& image)
{
    if (image.surface) SDL_FreeSurface(image.surface);
    if (image.opaqueSurface) SDL_FreeSurface(image.opaqueSurface);
    image = DecodedImage();
}

// Makes the textures of a decoded image (game thread only).
void FinishImage(SdlResource& res)
{
    res.texture = SDL_CreateTextureFromSurface(g_video.renderer, res.surface);
    if (res.opaqueSurface) res.opaqueTexture = SDL_CreateTextureFromSurface(g_video.renderer, res.opaqueSurface);
    SDL_FreeSurface(res.surface);
    res.surface = nullptr;
    if (res.opaqueSurface) SDL_FreeSurface(res.opaqueSurface);
    res.opaqueSurface = nullptr;
    res.state = res.texture ? ResourceReady : ResourceInvalid;
}

void LoaderMain()
{
    for (;;) {
        SdlLoadJob job;
        {
            std::unique_lock<std::mutex> lock(g_res.mutex);
            g_res.wake.wait(lock, [] { return g_res.stopping || !g_res.jobs.empty(); });
            if (g_res.stopping) break;
            job = g_res.jobs.front();
            g_res.jobs.pop_front();
        }
        if (job.kind == ResourceImage) {
            DecodedImage image = DecodeImage(job.path);
            std::lock_guard<std::mutex> lock(g_res.mutex);
            if (g_res.stopping || job.handle >= static_cast<int>(g_res.items.size())) {
                FreeDecoded(image);
                continue;
            }
            StoreImage(g_res.items[job.handle], image);
        } else {
            SDL_RWops* rw = SdlOpenMediaFile(job.path.c_str());
            Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            std::lock_guard<std::mutex> lock(g_res.mutex);
            if (g_res.stopping || job.handle >= static_cast<int>(g_res.items.size())) {
                if (chunk) Mix_FreeChunk(chunk);
                continue;
            }
            SdlResource& res = g_res.items[job.handle];
            res.chunk = chunk;
            res.state = chunk ? ResourceReady : ResourceInvalid;
        }
    }
    // SDL keeps an error text per thread (a failed decode sets one); threads
    // that SDL did not start must free theirs themselves, one at a time.
    std::lock_guard<std::mutex> lock(g_res.mutex);
    SDL_TLSCleanup();
}

}  // namespace

SDL_RWops* SdlOpenMediaFile(const char* path)
{
    if (!path) return nullptr;
    // Without O_NONBLOCK a FIFO would hold the open until a writer came.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        std::fclose(file);
        return nullptr;
    }
    rw->size = MediaSize;
    rw->seek = MediaSeek;
    rw->read = MediaRead;
    rw->write = MediaWrite;
    rw->close = MediaClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = file;
    return rw;
}

bool SdlIsRegularFile(const char* path)
{
    SDL_RWops* rw = SdlOpenMediaFile(path);
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

int SdlAddResource(SdlResourceKind kind, SdlResourceState state, const char* path)
{
    SdlResource res;
    res.kind = kind;
    res.state = state;
    res.path = path;
    g_res.items.push_back(res);
    return static_cast<int>(g_res.items.size()) - 1;
}

namespace {

int QueueLoad(SdlResourceKind kind, const char* path)
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    int handle = SdlAddResource(kind, ResourceLoading, path);
    g_res.jobs.push_back(SdlLoadJob{handle, kind, path});
    g_res.wake.notify_one();
    return handle;
}

}  // namespace

void SdlStartLoaders()
{
    // A process that ends without EndPlatform still stops the workers first.
    static bool stopAtExit = (std::atexit(SdlStopLoaders), true);
    (void)stopAtExit;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    g_res.stopping = false;
    g_abandonReads = false;
    for (int i = 0; i < LoaderThreads; ++i) g_res.workers.emplace_back(LoaderMain);
}

void SdlStopLoaders()
{
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        g_res.stopping = true;
        g_res.jobs.clear();
    }
    g_abandonReads = true;  // a decode in progress gives up at its next read
    g_res.wake.notify_all();
    for (std::thread& worker : g_res.workers) worker.join();
    g_res.workers.clear();
    g_abandonReads = false;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    g_res.stopping = false;
}

void SdlReleaseResources()
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    for (SdlResource& res : g_res.items) {
        if (res.surface) SDL_FreeSurface(res.surface);
        if (res.opaqueSurface) SDL_FreeSurface(res.opaqueSurface);
        if (res.texture) SDL_DestroyTexture(res.texture);
        if (res.opaqueTexture) SDL_DestroyTexture(res.opaqueTexture);
        if (res.chunk) Mix_FreeChunk(res.chunk);
        if (res.font) TTF_CloseFont(res.font);
    }
    g_res.items.clear();
    g_res.async = false;
}

SdlResource* SdlReadyResource(int handle, SdlResourceKind kind)
{
    if (handle < 0 || handle >= static_cast<int>(g_res.items.size())) return nullptr;
    SdlResource& res = g_res.items[handle];
    if (res.kind != kind) return nullptr;
    if (res.state == ResourceDecoded) FinishImage(res);
    return res.state == ResourceReady ? &res : nullptr;
}

// ---- loading ----------------------------------------------------------------

void SetAsyncLoading(int on)
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    g_res.async = on != 0;
}

int IsLoading(int handle)
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    if (handle < 0 || handle >= static_cast<int>(g_res.items.size())) return -1;
    SdlResource& res = g_res.items[handle];
    if (res.state == ResourceLoading) return 1;
    if (res.state == ResourceDecoded) FinishImage(res);
    return res.state == ResourceReady ? 0 : -1;
}

int LoadImageFile(const char* path)
{
    if (!g_video.started || g_video.closed || !path) return -1;
    bool async;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        async = g_res.async;
    }
    if (async) return QueueLoad(ResourceImage, path);
    DecodedImage image = DecodeImage(path);
    if (!image.surface) return -1;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    int handle = SdlAddResource(ResourceImage, ResourceLoading, path);
    StoreImage(g_res.items[handle], image);
    FinishImage(g_res.items[handle]);
    return g_res.items[handle].state == ResourceReady ? handle : -1;
}

int LoadSoundFile(const char* path)
{
    if (!g_video.started || g_video.closed || !path) return -1;
    bool async, audio;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        async = g_res.async;
        audio = g_res.audioOpen;
    }
    if (!audio) {
        // No sound device: a file that exists is a valid, silent sound.
        if (!SdlIsRegularFile(path)) return -1;
        std::lock_guard<std::mutex> lock(g_res.mutex);
        return SdlAddResource(ResourceSound, ResourceReady, path);
    }
    if (async) return QueueLoad(ResourceSound, path);
    SDL_RWops* rw = SdlOpenMediaFile(path);
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) return -1;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    int handle = SdlAddResource(ResourceSound, ResourceReady, path);
    g_res.items[handle].chunk = chunk;
    return handle;
}

int GetImageSize(int image, int* width, int* height)
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    SdlResource* res = SdlReadyResource(image, ResourceImage);
    if (!res) return -1;
    if (width) *width = res->width;
    if (height) *height = res->height;
    return 0;
}
