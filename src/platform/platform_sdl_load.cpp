// SDL implementation of platform.h: image and sound files, handles and
// background loading. With background loading on, a load returns its handle
// at once and two worker threads decode the file (IMG_Load, Mix_LoadWAV);
// the texture of an image is made on the game's thread, when IsLoading
// finds it decoded or at its first draw.
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform_sdl_state.h"

SdlResources g_res;

namespace {

enum { LoaderThreads = 2 };

struct DecodedImage {
    SDL_Surface* surface = nullptr;
    SDL_Surface* opaqueSurface = nullptr;
    bool seeThrough = false;
};

bool FileReadable(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// Decodes to 32-bit ARGB. An image with see-through pixels also gets a copy
// with its alpha forced to 255, for draws that ignore transparency.
DecodedImage DecodeImage(const std::string& path)
{
    DecodedImage image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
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
            if (g_res.stopping) return;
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
            Mix_Chunk* chunk = Mix_LoadWAV(job.path.c_str());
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
    for (int i = 0; i < LoaderThreads; ++i) g_res.workers.emplace_back(LoaderMain);
}

void SdlStopLoaders()
{
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        g_res.stopping = true;
        g_res.jobs.clear();
    }
    g_res.wake.notify_all();
    for (std::thread& worker : g_res.workers) worker.join();
    g_res.workers.clear();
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
    Mix_Chunk* chunk = Mix_LoadWAV(path);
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
