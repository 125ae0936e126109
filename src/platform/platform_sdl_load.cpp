// SDL implementation of platform.h: image and sound files, handles and
// background loading. With background loading on, a load returns its handle
// at once and two worker threads read and decode the file (IMG_Load; sounds
// in platform_sdl_sound.cpp); the texture of an image is made on the game's
// thread, when IsLoading finds it decoded or at its first draw.
//
// Only regular files reach a decoder: a directory, FIFO or device in place
// of a media file is a failed load, and files are opened without blocking.
// A picture is sized from its header before it is read, and one larger than
// any game picture is refused.
//
// A file is read whole before a decoder sees it. Closing the window or
// ending the platform stops the loaders (g_res.cancel): files not yet begun
// are dropped, a read in progress gives up and its file is never decoded, so
// no decoder meets a file cut short. EndPlatform joins the loaders; each has
// at most the decode in hand to finish.
//
// Deferred pictures (SetDeferredDecoding): the workers only read the file
// and check its kind; it is decoded when PrepareImages hands it to them or
// at its first draw, whichever comes first, and only once.
#include <SDL_image.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/platform_sdl_state.h"

SdlResources& g_res = *new SdlResources;

namespace {

enum { LoaderThreads = 2 };
// The largest picture accepted, on either side (16 megapixels at most), and
// the largest picture file read.
enum { MaxPictureSide = 4096 };
const Sint64 MaxPictureFileBytes = Sint64(64) << 20;
// Files are read in slices of this size, checking for a stop in between.
const size_t ReadSlice = 256 * 1024;

struct DecodedImage {
    SDL_Surface* surface = nullptr;
    SDL_Surface* opaqueSurface = nullptr;
    bool seeThrough = false;
};

// The file is published with a release store and read with an acquire load:
// a streamed piece is opened on the game's thread and then read and seeked
// on the audio thread, whose hand-over inside SDL our thread checks cannot see.
std::FILE* FileOf(SDL_RWops* rw)
{
    return static_cast<std::FILE*>(__atomic_load_n(&rw->hidden.unknown.data1, __ATOMIC_ACQUIRE));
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


bool FileReadable(const std::string& path) { return SdlIsRegularFile(path.c_str()); }

// Decodes to 32-bit ARGB and notes whether any pixel is see-through.
DecodedImage DecodeLoaded(SDL_Surface* loaded)
{
    DecodedImage image;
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

// A picture file read whole, once its header shows a kind and a size the
// game can use; null otherwise, or when the loaders stop meanwhile.
Uint8* ReadPictureFile(const std::string& path, size_t* size)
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

// Decodes a picture file held in memory (its header is checked again).
DecodedImage DecodeBytes(const Uint8* bytes, size_t size)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return DecodedImage();
    if (!PictureSizeAcceptable(rw)) {
        SDL_RWclose(rw);
        return DecodedImage();
    }
    return DecodeLoaded(IMG_Load_RW(rw, 1));
}

DecodedImage DecodeImage(const std::string& path)
{
    size_t size = 0;
    Uint8* bytes = ReadPictureFile(path, &size);
    if (!bytes) return DecodedImage();
    DecodedImage image = DecodeBytes(bytes, size);
    SDL_free(bytes);
    return image;
}

// Decodes a deferred picture's held file with the lock let go, marking it
// as being decoded meanwhile. The caller finds its record again afterwards.
DecodedImage DecodeHeldFile(std::unique_lock<std::mutex>& lock, SdlResource& res)
{
    res.decoding = true;
    const Uint8* bytes = res.fileBytes;
    size_t size = res.fileSize;
    lock.unlock();
    DecodedImage image = DecodeBytes(bytes, size);
    lock.lock();
    return image;
}

void StoreDeferredDecode(SdlResource& res, DecodedImage& image)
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
    image = DecodedImage();
}

// Tells the game's thread, which may be asleep on a still screen.
void WakeGame()
{
    if (g_video.wakeEvent == 0 || g_res.cancel) return;
    SDL_Event event;
    SDL_zero(event);
    event.type = g_video.wakeEvent;
    SDL_PushEvent(&event);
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
    res.lastDrawn = SdlClock::now();
}

// One job; called with the lock held, which it drops while it works. What
// comes out whole is kept, even when the loaders were told to stop
// meanwhile; what a stop cut short ends invalid.
void RunJob(std::unique_lock<std::mutex>& lock, const SdlLoadJob& job)
{
    if (job.handle >= static_cast<int>(g_res.items.size())) return;
    if (job.kind == ResourceImage && job.deferred) {
        SdlResource& res = g_res.items[job.handle];
        if (res.state == ResourceLoading) {
            // Read the file; it is decoded later.
            lock.unlock();
            size_t size = 0;
            Uint8* bytes = ReadPictureFile(job.path, &size);
            lock.lock();
            SdlResource& read = g_res.items[job.handle];
            read.fileBytes = bytes;
            read.fileSize = size;
            read.deferred = bytes != nullptr;
            read.state = bytes ? ResourceReady : ResourceInvalid;
            return;
        }
        // Decode the held file, unless that is done or being done.
        if (!res.deferred || res.decoding) return;
        DecodedImage image = DecodeHeldFile(lock, res);
        StoreDeferredDecode(g_res.items[job.handle], image);
        return;
    }
    lock.unlock();
    if (job.kind == ResourceImage) {
        DecodedImage image = DecodeImage(job.path);
        lock.lock();
        StoreImage(g_res.items[job.handle], image);
    } else {
        // Rendering a MIDI file takes a while and nothing waits for it: it
        // gives way to the game's own threads (this loader stays so).
        if (job.kind == ResourceMidi) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        SdlSoundFile file = SdlReadSoundFile(job.path, job.kind == ResourceMidi);
        lock.lock();
        SdlStoreSound(g_res.items[job.handle], file);
    }
}

void LoaderMain()
{
    std::unique_lock<std::mutex> lock(g_res.mutex);
    for (;;) {
        g_res.wake.wait(lock, [] { return g_res.cancel || !g_res.jobs.empty(); });
        if (g_res.cancel) break;
        SdlLoadJob job = g_res.jobs.front();
        g_res.jobs.pop_front();
        ++g_res.busy;
        RunJob(lock, job);
        --g_res.busy;
        g_res.done.notify_all();
        WakeGame();
    }
    // SDL keeps an error text per thread (a failed decode sets one); threads
    // that SDL did not start must free theirs themselves, one at a time.
    SDL_TLSCleanup();
}

// A job that will not run: its handle, if still loading, turns invalid, so
// no wait hangs on it.
void DropJob(const SdlLoadJob& job)
{
    if (job.handle < 0 || job.handle >= static_cast<int>(g_res.items.size())) return;
    SdlResource& res = g_res.items[job.handle];
    if (res.state == ResourceLoading) res.state = ResourceInvalid;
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
    __atomic_store_n(&rw->hidden.unknown.data1, static_cast<void*>(file), __ATOMIC_RELEASE);
    return rw;
}

Uint8* SdlReadOpenedFile(SDL_RWops* rw, size_t* size)
{
    *size = 0;
    if (!rw) return nullptr;
    const Sint64 length = SDL_RWsize(rw);
    Uint8* bytes = nullptr;
    if (length > 0 && SDL_RWseek(rw, 0, RW_SEEK_SET) == 0)
        bytes = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(length)));
    size_t got = 0;
    while (bytes && got < static_cast<size_t>(length) && !g_res.cancel.load(std::memory_order_relaxed)) {
        const size_t want = std::min(ReadSlice, static_cast<size_t>(length) - got);
        const size_t read = SDL_RWread(rw, bytes + got, 1, want);
        if (read == 0) break;
        got += read;
    }
    SDL_RWclose(rw);
    if (bytes && got != static_cast<size_t>(length)) {
        SDL_free(bytes);
        bytes = nullptr;
    }
    if (bytes) *size = got;
    return bytes;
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
    if (g_res.cancel) return -1;  // the window is closed: nothing more is loaded
    int handle = SdlAddResource(kind, ResourceLoading, path);
    bool deferred = kind == ResourceImage && g_res.deferDecoding;
    g_res.jobs.push_back(SdlLoadJob{handle, kind, path, deferred});
    g_res.wake.notify_one();
    return handle;
}

}  // namespace

void SdlStartLoaders()
{
    // A process that ends without EndPlatform still stops the loaders first.
    static bool stopAtExit = (std::atexit(SdlStopLoaders), true);
    (void)stopAtExit;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    g_res.cancel = false;
    g_res.jobs.clear();
    g_res.busy = 0;
    for (int i = 0; i < LoaderThreads; ++i) g_res.workers.emplace_back(LoaderMain);
}

void SdlCancelLoading()
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    g_res.cancel = true;
    for (const SdlLoadJob& job : g_res.jobs) DropJob(job);
    g_res.jobs.clear();
    g_res.wake.notify_all();
}

void SdlStopLoaders()
{
    SdlCancelLoading();
    for (std::thread& worker : g_res.workers) worker.join();
    g_res.workers.clear();
}

bool SdlLoadersBusy()
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    return g_res.busy > 0 || !g_res.jobs.empty();
}

void SdlDecodeDeferred(std::unique_lock<std::mutex>& lock, int handle)
{
    if (handle < 0 || handle >= static_cast<int>(g_res.items.size())) return;
    if (g_res.items[handle].kind != ResourceImage || !g_res.items[handle].deferred) return;
    if (g_res.items[handle].decoding) {
        g_res.done.wait(lock, [handle] { return !g_res.items[handle].decoding; });
        return;
    }
    DecodedImage image = DecodeHeldFile(lock, g_res.items[handle]);
    StoreDeferredDecode(g_res.items[handle], image);
    g_res.done.notify_all();
}

void SdlReleaseResources()
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    for (SdlResource& res : g_res.items) {
        if (res.surface) SDL_FreeSurface(res.surface);
        if (res.opaqueSurface) SDL_FreeSurface(res.opaqueSurface);
        if (res.texture) SDL_DestroyTexture(res.texture);
        if (res.opaqueTexture) SDL_DestroyTexture(res.opaqueTexture);
        if (res.kind == ResourceImage && res.fileBytes) SDL_free(res.fileBytes);
        if (res.kind == ResourceImage) res.fileBytes = nullptr;
        SdlFreeSound(res);
        if (res.font) TTF_CloseFont(res.font);
    }
    g_res.items.clear();
    g_res.async = false;
    g_res.deferDecoding = false;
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

void SetDeferredDecoding(int on)
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    g_res.deferDecoding = on != 0;
}

void PrepareImages(const int* images, int count)
{
    if (!images) return;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    if (g_res.cancel) return;
    for (int i = 0; i < count; ++i) {
        int handle = images[i];
        if (handle < 0 || handle >= static_cast<int>(g_res.items.size())) continue;
        const SdlResource& res = g_res.items[handle];
        if (res.kind != ResourceImage || !res.deferred || res.decoding) continue;
        g_res.jobs.push_back(SdlLoadJob{handle, ResourceImage, res.path, true});
        g_res.wake.notify_one();
    }
}

void ReleaseImages(const int* images, int count)
{
    if (!images) return;
    for (int i = 0; i < count; ++i) {
        const int handle = images[i];
        std::string path;
        {
            std::lock_guard<std::mutex> lock(g_res.mutex);
            if (handle < 0 || handle >= static_cast<int>(g_res.items.size())) continue;
            const SdlResource& res = g_res.items[handle];
            if (res.kind != ResourceImage || res.state != ResourceReady || res.deferred || !res.texture) continue;
            path = res.path;
        }
        size_t size = 0;
        Uint8* bytes = ReadPictureFile(path, &size);
        if (!bytes) continue;  // cannot be read back: kept decoded
        std::lock_guard<std::mutex> lock(g_res.mutex);
        SdlResource& res = g_res.items[handle];
        if (res.state != ResourceReady || res.deferred || !res.texture) {
            SDL_free(bytes);
            continue;
        }
        SDL_DestroyTexture(res.texture);
        res.texture = nullptr;
        if (res.opaqueTexture) SDL_DestroyTexture(res.opaqueTexture);
        res.opaqueTexture = nullptr;
        res.fileBytes = bytes;
        res.fileSize = size;
        res.deferred = true;
    }
}

void SdlReleaseUnusedImages()
{
    // A picture unseen this long belongs to a screen the player has left;
    // reading it back is cheap, and decoding it again takes a few
    // milliseconds at its next draw.
    const SdlClock::duration unused = std::chrono::seconds(20);
    static SdlClock::time_point lastLook;
    const SdlClock::time_point now = SdlClock::now();
    if (now - lastLook < std::chrono::seconds(2)) return;
    lastLook = now;
    std::vector<int> handles;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        for (size_t i = 0; i < g_res.items.size(); ++i) {
            const SdlResource& res = g_res.items[i];
            if (res.kind == ResourceImage && res.state == ResourceReady && res.texture && !res.deferred &&
                now - res.lastDrawn > unused)
                handles.push_back(static_cast<int>(i));
        }
    }
    if (!handles.empty()) ReleaseImages(handles.data(), static_cast<int>(handles.size()));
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
    if (!g_video.started || !path) return -1;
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
    if (!g_video.started || !path) return -1;
    bool async, audio;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        async = g_res.async;
        audio = g_res.audioOpen;
    }
    if (!audio) {
        // No sound device: a file that exists is a valid, silent sound.
        if (!FileReadable(path)) return -1;
        std::lock_guard<std::mutex> lock(g_res.mutex);
        return SdlAddResource(ResourceSound, ResourceReady, path);
    }
    if (async) return QueueLoad(ResourceSound, path);
    SdlSoundFile file = SdlReadSoundFile(path, false);
    if (!file.chunk && !file.music && !file.streamed) return -1;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    int handle = SdlAddResource(ResourceSound, ResourceLoading, path);
    SdlStoreSound(g_res.items[handle], file);
    return handle;
}

int GetImageSize(int image, int* width, int* height)
{
    std::unique_lock<std::mutex> lock(g_res.mutex);
    SdlDecodeDeferred(lock, image);
    SdlResource* res = SdlReadyResource(image, ResourceImage);
    if (!res) return -1;
    if (width) *width = res->width;
    if (height) *height = res->height;
    return 0;
}
