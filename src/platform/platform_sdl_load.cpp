// SDL implementation of platform.h: image and sound files, handles and
// background loading. With background loading on, a load returns its handle
// at once and two worker threads read and decode the file (IMG_Load; sounds
// in platform_sdl_sound.cpp); the texture of an image is made on the game's
// thread, when IsLoading finds it decoded or at its first draw.
//
// Only regular files reach a decoder: a directory, FIFO or device in place
// of a media file is a failed load, and files are opened without blocking.
// A picture is sized from its header before it is decoded, and one larger
// than any game picture is refused. Reads in progress give up as soon as the
// platform stops, so a large file never holds up the window's close.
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

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/platform_sdl_state.h"

SdlResources& g_res = *new SdlResources;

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

// A picture is sized from its header first: one larger than any game
// picture is refused before anything is decoded.
DecodedImage DecodeFrom(SDL_RWops* rw)
{
    if (!rw) return DecodedImage();
    if (!PictureSizeAcceptable(rw)) {
        SDL_RWclose(rw);
        return DecodedImage();
    }
    return DecodeLoaded(IMG_Load_RW(rw, 1));
}

DecodedImage DecodeImage(const std::string& path) { return DecodeFrom(SdlOpenMediaFile(path.c_str())); }

DecodedImage DecodeBytes(const Uint8* bytes, size_t size)
{
    return DecodeFrom(SDL_RWFromConstMem(bytes, static_cast<int>(size)));
}

// A deferred picture's file: read whole, and kept when it is a kind of
// picture the decoder knows.
Uint8* ReadPictureFile(const std::string& path, size_t* size)
{
    Uint8* bytes = SdlReadWholeFile(path, size);
    if (!bytes) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(*size));
    bool known = rw && (IMG_isPNG(rw) || IMG_isJPG(rw) || IMG_isBMP(rw) || IMG_isGIF(rw));
    if (rw) SDL_RWclose(rw);
    if (!known) {
        SDL_free(bytes);
        *size = 0;
        return nullptr;
    }
    return bytes;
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
    if (g_video.wakeEvent == 0 || g_res.stopping) return;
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
    res.lastDrawn = SdlClock::now();
}

// One job; called with the lock held, which it drops while it works.
void RunJob(std::unique_lock<std::mutex>& lock, const SdlLoadJob& job, unsigned generation)
{
    auto gone = [&] {
        return g_res.stopping || g_res.generation != generation ||
               job.handle >= static_cast<int>(g_res.items.size());
    };
    if (gone()) return;
    if (job.kind == ResourceImage && job.deferred) {
        SdlResource& res = g_res.items[job.handle];
        if (res.state == ResourceLoading) {
            // Read the file; it is decoded later.
            lock.unlock();
            size_t size = 0;
            Uint8* bytes = ReadPictureFile(job.path, &size);
            lock.lock();
            if (gone()) {
                if (bytes) SDL_free(bytes);
                return;
            }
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
        if (g_res.generation != generation) {
            FreeDecoded(image);
            return;
        }
        StoreDeferredDecode(g_res.items[job.handle], image);
        return;
    }
    lock.unlock();
    if (job.kind == ResourceImage) {
        DecodedImage image = DecodeImage(job.path);
        lock.lock();
        if (gone()) {
            FreeDecoded(image);
            return;
        }
        StoreImage(g_res.items[job.handle], image);
    } else {
        // Rendering a MIDI file takes a while and nothing waits for it: it
        // gives way to the game's own threads (this loader stays so).
        if (job.kind == ResourceMidi) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        SdlSoundFile file = SdlReadSoundFile(job.path, job.kind == ResourceMidi);
        lock.lock();
        if (gone()) {
            SdlFreeSoundFile(file);
            return;
        }
        SdlStoreSound(g_res.items[job.handle], file);
    }
}

void LoaderLoop(unsigned generation)
{
    std::unique_lock<std::mutex> lock(g_res.mutex);
    for (;;) {
        g_res.wake.wait(lock, [generation] {
            return g_res.stopping || g_res.generation != generation || !g_res.jobs.empty();
        });
        if (g_res.stopping || g_res.generation != generation) return;
        SdlLoadJob job = g_res.jobs.front();
        g_res.jobs.pop_front();
        ++g_res.busy;
        RunJob(lock, job, generation);
        --g_res.busy;
        g_res.done.notify_all();
        if (g_res.generation == generation) WakeGame();
    }
}

void LoaderMain(unsigned generation)
{
    LoaderLoop(generation);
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
    bool deferred = kind == ResourceImage && g_res.deferDecoding;
    g_res.jobs.push_back(SdlLoadJob{handle, kind, path, deferred});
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
    g_res.cancel = false;
    g_res.busy = 0;
    ++g_res.generation;
    for (int i = 0; i < LoaderThreads; ++i) g_res.workers.emplace_back(LoaderMain, g_res.generation);
}

void SdlStopLoaders()
{
    // Work that no longer matters is dropped. A file being decoded right now
    // is given a moment; past that its loader is left to finish on its own
    // (it touches nothing that goes away) so that quitting does not wait.
    bool finished;
    {
        std::unique_lock<std::mutex> lock(g_res.mutex);
        g_res.stopping = true;
        g_res.cancel = true;
        g_abandonReads = true;  // a read in progress gives up at once
        g_res.jobs.clear();
        g_res.wake.notify_all();
        finished = g_res.done.wait_for(lock, std::chrono::milliseconds(100), [] { return g_res.busy == 0; });
        if (!finished) {
            g_res.abandoned = true;
            ++g_res.generation;
        }
    }
    for (std::thread& worker : g_res.workers) {
        if (finished)
            worker.join();
        else
            worker.detach();
    }
    g_res.workers.clear();
    std::lock_guard<std::mutex> lock(g_res.mutex);
    g_res.stopping = false;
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
        // A loader left decoding a picture at the end still reads its file.
        if (res.kind == ResourceImage && res.fileBytes && !res.decoding) SDL_free(res.fileBytes);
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
