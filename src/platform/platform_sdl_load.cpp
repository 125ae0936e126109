// SDL implementation of platform.h: image and sound files, handles and
// background loading. With background loading on, a load returns its handle
// at once and two worker threads read and decode the file (IMG_Load; sounds
// in platform_sdl_sound.cpp); the texture of an image is made on the game's
// thread, when IsLoading finds it decoded or at its first draw. The loaders
// can start before the window is made (StartLoading), so that the first
// pictures decode while SDL starts; their textures wait for the window.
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
//
// The browser has no threads for the page as it is served: there the jobs
// wait in the same queue and run on the game's thread between its frames
// (SdlRunLoaderJobHere), each once its file has been fetched.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <SDL_image.h>

#include <cstdlib>

#include "platform/platform_sdl_state.h"

SdlResources& g_res = *new SdlResources;

namespace {

#ifdef __EMSCRIPTEN__
enum { LoaderThreads = 0 };
#else
enum { LoaderThreads = 2 };
#endif

bool FileReadable(const std::string& path) { return SdlIsRegularFile(path.c_str()); }

// A deferred picture's file, read: held until it is decoded. Caller holds g_res.mutex.
void StoreReadPicture(SdlResource& res, Uint8* bytes, size_t size, int width, int height)
{
    res.fileBytes = bytes;
    res.fileSize = size;
    res.width = width;
    res.height = height;
    res.deferred = bytes != nullptr;
    res.state = bytes ? ResourceReady : ResourceInvalid;
}

// Tells the game's thread, which may be asleep on a still screen.
void WakeGame()
{
    const Uint32 wake = g_video.wakeEvent.load();
    if (wake == 0 || g_res.cancel) return;
    SDL_Event event;
    SDL_zero(event);
    event.type = wake;
    SDL_PushEvent(&event);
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
            int width = 0, height = 0;
            Uint8* bytes = SdlReadPictureFile(job.path, &size, &width, &height);
            lock.lock();
            StoreReadPicture(g_res.items[job.handle], bytes, size, width, height);
            return;
        }
        // Decode the held file, unless that is done or being done.
        if (!res.deferred || res.decoding) return;
        SdlDecodedImage image = SdlDecodeHeldFile(lock, res);
        SdlStoreDeferredDecode(g_res.items[job.handle], image);
        return;
    }
    if (job.kind == ResourceSound && !g_res.soundDecided) {
        // Asked for before the window was made: the mixer must be open first.
        g_res.done.wait(lock, [] { return g_res.soundDecided || g_res.cancel; });
        SdlResource& res = g_res.items[job.handle];
        if (g_res.cancel) {
            res.state = ResourceInvalid;
            return;
        }
        if (!g_res.audioOpen) {
            // No sound device: a file that exists is a valid, silent sound.
            res.state = FileReadable(job.path) ? ResourceReady : ResourceInvalid;
            return;
        }
    }
    lock.unlock();
    if (job.kind == ResourceImage) {
        SdlDecodedImage image = SdlDecodeImage(job.path);
        lock.lock();
        SdlStoreImage(g_res.items[job.handle], image);
    } else {
        // Rendering a MIDI file takes a while and nothing waits for it: it
        // gives way to the game's own threads (this loader stays so).
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
        if (job.kind == ResourceMidi) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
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
        if (g_res.busy == 0 && g_res.jobs.empty() && !g_res.cancel) {
            // The last file of a batch: what the decoders left free in the
            // loaders' heaps goes back to the system, not kept for later.
#ifdef __GLIBC__
            lock.unlock();
            malloc_trim(0);
            lock.lock();
#endif
        }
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

// Loads a picture's file into its record now, on the game's thread: read
// only (deferred) or decoded and made a texture. False when it cannot be
// loaded; the record is then invalid.
bool LoadPictureNow(int handle, const std::string& path, bool deferred)
{
    if (deferred) {
        size_t size = 0;
        int width = 0, height = 0;
        Uint8* bytes = SdlReadPictureFile(path, &size, &width, &height);
        std::lock_guard<std::mutex> lock(g_res.mutex);
        StoreReadPicture(g_res.items[handle], bytes, size, width, height);
        return bytes != nullptr;
    }
    SdlDecodedImage image = SdlDecodeImage(path);
    std::lock_guard<std::mutex> lock(g_res.mutex);
    SdlResource& res = g_res.items[handle];
    SdlStoreImage(res, image);
    if (image.surface) SdlFinishImage(res);
    return res.state == ResourceReady;
}

}  // namespace

void StartLoading()
{
    if (g_res.loadersStarted) return;
    if (!g_video.started) g_video.closed = false;  // a new run: its window is still to come
        // Pictures and sounds come and go in blocks of a megabyte or so: such
        // blocks are always mapped on their own, so that each goes back to the
        // system when it is freed rather than staying in the heap. (The
        // allocator would otherwise raise this bound as the first ones are freed.)
        // Windows' heap manages large blocks so by itself.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // The decoders are made ready here, before any loader can use them.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // A process that ends without EndPlatform still stops the loaders first.
    static bool stopAtExit = (std::atexit(SdlStopLoaders), true);
    (void)stopAtExit;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    g_res.cancel = false;
    g_res.soundDecided = false;
    g_res.jobs.clear();
    g_res.busy = 0;
    g_res.loadersStarted = true;
    for (int i = 0; i < LoaderThreads; ++i)
        g_res.workers.emplace_back(LoaderMain);
}

void SdlCancelLoading()
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    g_res.cancel = true;
    for (const SdlLoadJob& job : g_res.jobs)
        DropJob(job);
    g_res.jobs.clear();
    g_res.wake.notify_all();
    g_res.done.notify_all();  // a sound waiting for the sound device
}

void SdlStopLoaders()
{
    SdlCancelLoading();
    for (std::thread& worker : g_res.workers)
        worker.join();
    g_res.workers.clear();
    g_res.loadersStarted = false;
}

#ifdef __EMSCRIPTEN__
bool SdlRunLoaderJobHere()
{
    std::unique_lock<std::mutex> lock(g_res.mutex);
    if (g_res.cancel || !g_res.soundDecided) return false;
    for (auto job = g_res.jobs.begin(); job != g_res.jobs.end(); ++job) {
        // A deferred picture's decode needs its held file only.
        const bool decode = job->kind == ResourceImage && job->deferred &&
                            job->handle < static_cast<int>(g_res.items.size()) &&
                            g_res.items[job->handle].state != ResourceLoading;
        const bool comes = SdlWebFileArrived(job->path.c_str()) ||
                           (job->kind == ResourceSound && SdlWebPieceToCome(job->path.c_str()));
        if (!decode && !comes) {
            SdlWebWantFile(job->path.c_str());
            continue;
        }
        const SdlLoadJob taken = *job;
        g_res.jobs.erase(job);
        ++g_res.busy;
        RunJob(lock, taken);
        --g_res.busy;
        return true;
    }
    return false;
}
#endif

bool SdlLoadersBusy()
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    return g_res.busy > 0 || !g_res.jobs.empty();
}

void SdlDecodeDeferred(std::unique_lock<std::mutex>& lock, int handle)
{
    // Nothing is shown once the window is closed: no picture is decoded for it.
    if (g_video.closed) return;
    if (handle < 0 || handle >= static_cast<int>(g_res.items.size())) return;
    if (g_res.items[handle].kind != ResourceImage || !g_res.items[handle].deferred) return;
    if (g_res.items[handle].decoding) {
        g_res.done.wait(lock, [handle] { return !g_res.items[handle].decoding; });
        return;
    }
    SdlDecodedImage image = SdlDecodeHeldFile(lock, g_res.items[handle]);
    SdlStoreDeferredDecode(g_res.items[handle], image);
    g_res.done.notify_all();
}

void SdlReleaseResources()
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    for (SdlResource& res : g_res.items) {
        SdlFreePicture(res);
        SdlFreeSound(res);
        if (res.font) TTF_CloseFont(res.font);
        if (res.latinFont) TTF_CloseFont(res.latinFont);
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
    if (res.state == ResourceDecoded) SdlFinishImage(res);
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

int IsLoading(int handle)
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    if (handle < 0 || handle >= static_cast<int>(g_res.items.size())) return -1;
    SdlResource& res = g_res.items[handle];
    if (res.state == ResourceLoading) return 1;
    if (res.state == ResourceDecoded) SdlFinishImage(res);
    if (res.state == ResourceDecoded) return 1;  // no window yet to make its texture for
    return res.state == ResourceReady ? 0 : -1;
}

int LoadingIsSlow()
{
#ifdef __EMSCRIPTEN__
    return 1;  // every file comes over the network
#else
    return 0;
#endif
}

int LoadImageFile(const char* path)
{
    if (!path || g_video.closed) return -1;  // closed: the process is ending
    bool async, loaders, deferred;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        async = g_res.async;
        loaders = g_res.loadersStarted;
        deferred = g_res.deferDecoding;
    }
    // Before the window is made, pictures load in the background only.
    if (async && loaders) return QueueLoad(ResourceImage, path);
    if (!g_video.started) return -1;
    int handle;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        handle = SdlAddResource(ResourceImage, ResourceLoading, path);
    }
    return LoadPictureNow(handle, path, deferred) ? handle : -1;
}

int ReplaceImageFile(int image, const char* path)
{
    if (!path || g_video.closed || !g_video.started) return -1;
    std::unique_lock<std::mutex> lock(g_res.mutex);
    if (image < 0 || image >= static_cast<int>(g_res.items.size()) || g_res.items[image].kind != ResourceImage)
        return -1;
    // A loader still at the old file finishes with it first: what it
    // stores would otherwise land over the new one.
    if (!g_res.workers.empty()) {
        g_res.done.wait(lock, [image] {
            const SdlResource& res = g_res.items[image];
            return res.state != ResourceLoading && !res.decoding;
        });
    }
    SdlResource& res = g_res.items[image];
    SdlFreePicture(res);
    if (res.writable) SdlNoteTextWritten();  // the texts written into it went with it
    res.writable = false;
    res.path = path;
    // (Invalid, not loading, while it is read: a decode asked for earlier
    // that a loader takes up meanwhile finds nothing to do.)
    res.state = ResourceInvalid;
    const bool deferred = g_res.deferDecoding;
    lock.unlock();
    return LoadPictureNow(image, path, deferred) ? 0 : -1;
}

int LoadSoundFile(const char* path)
{
    if (!path || g_video.closed) return -1;  // closed: the process is ending
    bool async, audio, loaders;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        async = g_res.async;
        audio = g_res.audioOpen;
        loaders = g_res.loadersStarted;
    }
    // Before the window is made, sounds load in the background only, once
    // StartPlatform has opened the sound device.
    if (!g_video.started) return async && loaders ? QueueLoad(ResourceSound, path) : -1;
    if (!audio) {
        // No sound device: a file that exists is a valid, silent sound.
        if (!FileReadable(path)) return -1;
        std::lock_guard<std::mutex> lock(g_res.mutex);
        return SdlAddResource(ResourceSound, ResourceReady, path);
    }
    if (async) return QueueLoad(ResourceSound, path);
    SdlSoundFile file = SdlReadSoundFile(path, false);
    if (!file.chunk && !file.streamed) return -1;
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
