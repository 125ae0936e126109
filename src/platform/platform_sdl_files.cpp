// SDL implementation of platform.h: media files. Only regular files reach a
// decoder: a directory, FIFO or device in place of a media file is a failed
// load, and files are opened without blocking. A file is read whole, in
// slices, before a decoder sees it; a stop of the loaders (g_res.cancel)
// ends a read in progress, and its file is never decoded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/posix_compat.h"
#include "platform/platform_sdl_state.h"

namespace {

// Files are read in slices of this size, checking for a stop in between.
const size_t ReadSlice = 256 * 1024;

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

size_t MediaWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int MediaClose(SDL_RWops* rw)
{
    int status = std::fclose(FileOf(rw));
    SDL_FreeRW(rw);
    return status == 0 ? 0 : -1;
}

// The files already said to be unusable. Never freed: a loader may still
// report while the process ends.
struct MediaReports {
    std::mutex mutex;
    std::set<std::string> paths;
};
MediaReports& g_mediaReports = *new MediaReports;

bool MediaReported(const char* path)
{
    std::lock_guard<std::mutex> lock(g_mediaReports.mutex);
    return g_mediaReports.paths.count(path) != 0;
}

}  // namespace

void SdlReportUnusableMedia(const std::string& path, const char* kind, const std::string& why)
{
    std::lock_guard<std::mutex> lock(g_mediaReports.mutex);
    if (!g_mediaReports.paths.insert(path).second) return;
    std::fprintf(stderr, "keldrum: the %s file %s %s\n", kind, path.c_str(), why.c_str());
}

SDL_RWops* SdlOpenMediaFile(const char* path)
{
    if (!path || MediaReported(path)) return nullptr;
#ifdef __EMSCRIPTEN__
    SdlWebAwaitFile(path);
#endif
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

Uint8* SdlReadWholeFile(const std::string& path, size_t* size)
{
    return SdlReadOpenedFile(SdlOpenMediaFile(path.c_str()), size);  // regular files only
}
