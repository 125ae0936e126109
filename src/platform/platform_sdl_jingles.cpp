// SDL implementation of platform.h: the MIDI jingles (PlayMusicFile).
//
// A MIDI file is rendered once with FluidSynth and a General MIDI SoundFont
// into samples in the mixer's format, and the samples are kept on disk in
// the user's cache folder ($XDG_CACHE_HOME/keldrum, else ~/.cache/keldrum),
// under a name made from the MIDI file's contents, the SoundFont and the
// mixer's format. A later run finds them there and never loads the
// SoundFont; a MIDI file that changed gets a new name and is rendered again.
// The samples are read from the cache when the jingle plays and let go when
// another jingle replaces it. Where the cache folder cannot be written, the
// rendering is kept in memory instead and plays all the same.
//
// A rendering into the cache runs in a process of its own: the game's own
// program started again (from the kernel's link to it, never a path or a
// command from elsewhere) with a command line that only renders one file
// and writes it, with no window and no sound device. So the SoundFont and
// the heap FluidSynth leaves behind never become the game's, and a first
// run is no heavier than a later one. The game waits for it on the loader
// thread, checks what it wrote before putting the file in place, and kills
// it when the loaders stop or when it runs past a time limit. A program
// that cannot start one (or does not answer that command line: the tools)
// renders in its own process, as it does where the rendering is kept in
// memory for want of a cache folder.
//
// Renderings run one at a time: FluidSynth's set-up writes process-wide
// state (its log functions), and one rendering at a time also keeps the
// loaders' peak memory down. After a rendering in the game's process, the
// heap FluidSynth freed (the SoundFont's samples) goes back to the system.
#ifndef _WIN32
#include <fluidsynth.h>
#endif

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_soundfont.h"
#include "platform/platform_sdl_state.h"

namespace {

const char CacheMagic[8] = {'K', 'L', 'D', 'J', 'N', 'G', 'L', '1'};
const int MaxJingleSeconds = 600;  // ten minutes at most
#ifndef _WIN32
// FluidSynth's own default gain (0.2) leaves room for a keyboard's worth of
// voices played live; the jingles are a few voices each, and at that gain
// they came out some 15 dB under the music they follow. This gain puts them
// at the music's loudness, peaks still a few dB below full scale.
const double JingleGain = 1.15;

std::mutex g_renderOne;  // one rendering at a time
#endif  // rendering

struct MixerFormat {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
};

bool QueryMixer(MixerFormat* mixer)
{
    return Mix_QuerySpec(&mixer->rate, &mixer->format, &mixer->channels) != 0 && mixer->rate > 0 &&
           mixer->channels > 0;
}

size_t FrameBytes(const MixerFormat& mixer)
{
    return static_cast<size_t>(SDL_AUDIO_BITSIZE(mixer.format) / 8) * static_cast<size_t>(mixer.channels);
}

#ifndef _WIN32
// FNV-1a, 64 bits: enough to tell the game's few MIDI files apart.
Uint64 Fnv(const void* data, size_t size, Uint64 hash = 0xcbf29ce484222325ull)
{
    const Uint8* bytes = static_cast<const Uint8*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The cache file's name: the MIDI file's contents, and what else shapes the
// samples (the SoundFont file as it stands, the mixer's format).
std::string CacheName(const Uint8* midi, size_t size, const MixerFormat& mixer)
{
    Uint64 hash = Fnv(midi, size);
    const std::string font = SdlSoundFontFile();
    hash = Fnv(font.data(), font.size(), hash);
    hash = Fnv(&JingleGain, sizeof JingleGain, hash);
    struct stat info;
    if (stat(font.c_str(), &info) == 0) {
        long long stamp[2] = {static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtime)};
        hash = Fnv(stamp, sizeof stamp, hash);
    }
    char name[96];
    std::snprintf(name, sizeof name, "jingle-%016llx-%zu-%d-%x-%d.pcm", static_cast<unsigned long long>(hash), size,
                  mixer.rate, mixer.format, mixer.channels);
    return name;
}

// $XDG_CACHE_HOME/keldrum, else ~/.cache/keldrum; empty when neither is
// known. Relative values are ignored, as the base directory rules say.
std::string CacheFolder()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/keldrum";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/keldrum";
    return std::string();
}

bool MakeFolder(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0700) == 0) return true;
    if (errno == EEXIST) return true;
    if (errno != ENOENT) return false;
    size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return false;
    if (!MakeFolder(folder.substr(0, slash))) return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

#endif  // rendering

struct CacheHeader {
    char magic[8];
    Uint32 rate;
    Uint32 format;
    Uint32 channels;
    Uint32 bytes;
};

#ifndef _WIN32
// A cache file being written: under a temporary name, renamed into place
// once complete, so no reader ever sees half a file.
struct CacheWriter {
    int fd = -1;
    std::string temporary, final;
    Uint32 written = 0;
    bool failed = false;
};

// The header's place, kept blank until the samples are all written.
void StartCacheWriter(CacheWriter* out, int fd)
{
    out->fd = fd;
    CacheHeader blank = {};
    out->failed = write(fd, &blank, sizeof blank) != static_cast<ssize_t>(sizeof blank);
}

bool OpenCacheWriter(CacheWriter* out, const std::string& folder, const std::string& name)
{
    if (folder.empty() || !MakeFolder(folder)) return false;
    std::string temporary = folder + "/." + name + ".XXXXXX";
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    out->temporary = pattern.data();
    out->final = folder + "/" + name;
    StartCacheWriter(out, fd);
    return true;
}

void WriteCache(CacheWriter* out, const void* data, size_t length)
{
    const Uint8* bytes = static_cast<const Uint8*>(data);
    size_t done = 0;
    while (!out->failed && done < length) {
        ssize_t n = write(out->fd, bytes + done, length - done);
        if (n <= 0) out->failed = true;
        else done += static_cast<size_t>(n);
    }
    out->written += static_cast<Uint32>(done);
}

// Puts the header in and closes the file; false when any write failed or
// nothing was written.
bool SealCacheWriter(CacheWriter* out, const MixerFormat& mixer, bool keep)
{
    CacheHeader header;
    std::memcpy(header.magic, CacheMagic, sizeof header.magic);
    header.rate = static_cast<Uint32>(mixer.rate);
    header.format = mixer.format;
    header.channels = static_cast<Uint32>(mixer.channels);
    header.bytes = out->written;
    bool ok = keep && !out->failed && out->written > 0 &&
              pwrite(out->fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    ok = close(out->fd) == 0 && ok;
    out->fd = -1;
    return ok;
}

// Puts the finished file in place, or removes it; true when it is in place.
bool PlaceCacheFile(const CacheWriter& out, bool keep)
{
    if (keep && std::rename(out.temporary.c_str(), out.final.c_str()) == 0) return true;
    unlink(out.temporary.c_str());
    return false;
}

// Seals the file and puts it in place; false (and nothing left behind) when
// any write failed or nothing was written.
bool FinishCacheWriter(CacheWriter* out, const MixerFormat& mixer, bool keep)
{
    return PlaceCacheFile(*out, SealCacheWriter(out, mixer, keep));
}

// The MIDI file played through once, as the mixer's samples: written
// straight to the cache file when there is one and the mixer takes the
// synthesizer's own format (stereo 16-bit), else returned. Empty and false
// when it cannot be read or rendered. Called with g_renderOne held.
bool RenderSamples(const Uint8* midi, size_t size, const MixerFormat& mixer, CacheWriter* cache,
                   std::vector<Uint8>* samplesOut)
{
    if (size < 4 || std::memcmp(midi, "MThd", 4) != 0) return false;  // before the SoundFont is loaded
    const bool direct = cache && mixer.format == AUDIO_S16SYS && mixer.channels == 2;
    const size_t limitFrames = static_cast<size_t>(mixer.rate) * MaxJingleSeconds;
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setnum(settings, "synth.sample-rate", mixer.rate);
    fluid_settings_setnum(settings, "synth.gain", JingleGain);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // Only the instruments the file plays are read from the SoundFont.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    // Only this thread uses the synthesizer: no lock around its calls (our
    // SoundFont reader runs inside them).
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    std::vector<Sint16> pcm;
    size_t frames = 0;
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = synth ? new_fluid_player(synth) : nullptr;
    if (player && SdlLoadSoundFont(synth, settings) &&
        fluid_player_add_mem(player, midi, size) == FLUID_OK && fluid_player_play(player) == FLUID_OK) {
        enum { Block = 1024 };
        Sint16 block[Block * 2];
        while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && frames < limitFrames &&
               !g_res.cancel.load(std::memory_order_relaxed)) {
            if (fluid_synth_write_s16(synth, Block, block, 0, 2, block, 1, 2) != FLUID_OK) break;
            if (direct)
                WriteCache(cache, block, sizeof block);
            else
                pcm.insert(pcm.end(), block, block + Block * 2);
            frames += Block;
        }
    }
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    if (frames == 0 || g_res.cancel) return false;
    if (direct) return true;

    // Stereo 16-bit at the mixer's rate, converted when the mixer differs.
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 2, mixer.rate, mixer.format, static_cast<Uint8>(mixer.channels),
                          mixer.rate) < 0)
        return false;
    size_t bytes = pcm.size() * sizeof(Sint16);
    std::vector<Uint8>& samples = *samplesOut;
    samples.resize(bytes * static_cast<size_t>(convert.len_mult > 0 ? convert.len_mult : 1));
    std::memcpy(samples.data(), pcm.data(), bytes);
    std::vector<Sint16>().swap(pcm);
    convert.len = static_cast<int>(bytes);
    convert.buf = samples.data();
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) return false;
    samples.resize(static_cast<size_t>(convert.needed ? convert.len_cvt : convert.len));
    if (cache) WriteCache(cache, samples.data(), samples.size());
    return !samples.empty();
}

#endif  // rendering
Mix_Chunk* ChunkOf(Uint8* samples, Uint32 length)
{
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, length);
    if (!chunk) {
        SDL_free(samples);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    return chunk;
}

}  // namespace

namespace {

// Opens a cache file and checks its header against the mixer and its size;
// the number of sample bytes that follow, or 0 (and rw closed) when it does not fit.
Uint32 OpenCacheFile(const std::string& cacheFile, SDL_RWops** rw)
{
    MixerFormat mixer;
    *rw = nullptr;
    if (!QueryMixer(&mixer)) return 0;
    SDL_RWops* file = SdlOpenMediaFile(cacheFile.c_str());  // regular files only, never blocks
    if (!file) return 0;
    CacheHeader header;
    const Sint64 size = SDL_RWsize(file);
    const Sint64 limit = static_cast<Sint64>(mixer.rate) * MaxJingleSeconds * static_cast<Sint64>(FrameBytes(mixer));
    bool fits = SDL_RWread(file, &header, sizeof header, 1) == 1 &&
                std::memcmp(header.magic, CacheMagic, sizeof header.magic) == 0 &&
                header.rate == static_cast<Uint32>(mixer.rate) && header.format == mixer.format &&
                header.channels == static_cast<Uint32>(mixer.channels) && header.bytes > 0 &&
                static_cast<Sint64>(header.bytes) <= limit && header.bytes % FrameBytes(mixer) == 0 &&
                size == static_cast<Sint64>(sizeof header + header.bytes);
    if (!fits) {
        SDL_RWclose(file);
        return 0;
    }
    *rw = file;
    return header.bytes;
}

}  // namespace

Mix_Chunk* SdlLoadRenderedJingle(const std::string& cacheFile)
{
    SDL_RWops* rw = nullptr;
    const Uint32 length = OpenCacheFile(cacheFile, &rw);
    if (!rw) return nullptr;
    Uint8* samples = static_cast<Uint8*>(SDL_malloc(length));
    if (samples && SDL_RWread(rw, samples, 1, length) != length) {
        SDL_free(samples);
        samples = nullptr;
    }
    SDL_RWclose(rw);
    return samples ? ChunkOf(samples, length) : nullptr;
}

#ifdef _WIN32
// Windows ships without FluidSynth: each jingle comes rendered beside its
// MIDI file (media/win.mid -> media/win.pcm, made with this renderer by
// tools/build-windows), in the cache file's form, read when it plays.
SdlSoundFile SdlRenderJingle(const std::string& path)
{
    SdlSoundFile file;
    const std::string rendered = path.substr(0, path.rfind('.')) + ".pcm";
    SDL_RWops* found = nullptr;
    if (OpenCacheFile(rendered, &found) > 0) {
        SDL_RWclose(found);
        file.renderedFile = rendered;
    }
    return file;
}

int RunPlatformWork(int, const char* const*)
{
    return -1;
}
#else
namespace {

// How a rendering into the cache in a process of its own ended.
enum ApartEnd {
    ApartKept,        // the cache file is in place
    ApartFailed,      // no file: the child failed, was killed, or wrote a broken one
    ApartNotStarted,  // no child could be started: render in this process
};

#if defined(__linux__)
// The command line of a rendering apart:
//   PROGRAM --render-jingle MIDI_FILE CACHE_FILE RATE FORMAT CHANNELS
// CACHE_FILE is the temporary file the game made for it.
const char RenderOption[] = "--render-jingle";
// A rendering takes a second or two; a child still at it after this long
// has hung.
std::atomic<Uint64> g_childTimeLimitMs{30000};

std::atomic<bool> g_childAnswered{false};     // this program answers RenderOption
std::atomic<bool> g_childCannotStart{false};  // (media tests) as where no child can be made
std::atomic<int> g_childrenStarted{0};
std::atomic<int> g_childRunning{0};

// Starts this very program again to render the MIDI file into the cache
// file. Its input and output are /dev/null, its error output is the game's,
// and it holds no other file of the game's. -1 when it cannot be started.
pid_t StartRenderer(const std::string& midiPath, const std::string& cacheFile, const MixerFormat& mixer)
{
    char rate[16], format[16], channels[16];
    std::snprintf(rate, sizeof rate, "%d", mixer.rate);
    std::snprintf(format, sizeof format, "%d", mixer.format);
    std::snprintf(channels, sizeof channels, "%d", mixer.channels);
    const char* const args[] = {"keldrum", RenderOption, midiPath.c_str(), cacheFile.c_str(),
                                rate,      format,       channels,         nullptr};
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&files) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&files);
        return -1;
    }
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&files, 3);  // files opened without close-on-exec too
#endif
    // No signal stays blocked, and none of these stays ignored.
    sigset_t none, reset;
    sigemptyset(&none);
    sigemptyset(&reset);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) sigaddset(&reset, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &reset);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const char* program = g_childCannotStart ? "/nonexistent/keldrum" : "/proc/self/exe";
    pid_t child = -1;
    const int error = posix_spawn(&child, program, &files, &attributes, const_cast<char* const*>(args), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return error == 0 ? child : -1;
}

// Renders the MIDI file into the writer's file in a child process and
// waits for it (the loaders wait, not the screen). The file is put in place
// only when the child ended well and what it wrote fits; otherwise it is
// removed. The writer's own descriptor is closed either way, but when no
// child could be started.
ApartEnd RenderApart(const std::string& midiPath, const MixerFormat& mixer, CacheWriter* writer)
{
    if (!g_childAnswered) return ApartNotStarted;
    const pid_t child = g_res.cancel ? -1 : StartRenderer(midiPath, writer->temporary, mixer);
    if (child < 0 && !g_res.cancel) return ApartNotStarted;
    if (child >= 0) {
        ++g_childrenStarted;
        g_childRunning = child;
    }
    int status = 0;
    bool ended = false;
    const Uint64 start = SDL_GetTicks64();
    // Readable the moment the child ends: the loader sleeps until then,
    // waking every 5 ms only to look for a stop of the loaders. Without it
    // (kernels before 5.3), short sleeps between looks at the child.
#if defined(SYS_pidfd_open)
    const int endOf = child >= 0 ? static_cast<int>(syscall(SYS_pidfd_open, child, 0)) : -1;
#else
    const int endOf = -1;
#endif
    while (child >= 0) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            ended = true;
            break;
        }
        if (done < 0 && errno != EINTR) break;
        if (g_res.cancel.load(std::memory_order_relaxed) || SDL_GetTicks64() - start > g_childTimeLimitMs) {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        if (endOf >= 0) {
            pollfd end = {endOf, POLLIN, 0};
            poll(&end, 1, 5);
        } else {
            SDL_Delay(2);
        }
    }
    if (endOf >= 0) close(endOf);
    g_childRunning = 0;
    // A C library that reports a failed start through the child's status.
    if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 127) return ApartNotStarted;
    close(writer->fd);
    writer->fd = -1;
    bool fits = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    SDL_RWops* written = nullptr;
    fits = fits && OpenCacheFile(writer->temporary, &written) > 0;
    if (written) SDL_RWclose(written);
    return PlaceCacheFile(*writer, fits) ? ApartKept : ApartFailed;
}

// Reads a whole decimal number within bounds.
bool NumberArgument(const char* text, long low, long high, long* value)
{
    char* end = nullptr;
    errno = 0;
    *value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && *value >= low && *value <= high;
}

// The child's side: renders MIDI_FILE into the (existing) CACHE_FILE with
// its header, and ends. 0 when the file is whole.
int RenderJingleWork(int argc, const char* const* argv)
{
    // Ends with the game's thread that started it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    long rate = 0, format = 0, channels = 0;
    if (argc != 7 || !NumberArgument(argv[4], 1000, 384000, &rate) || !NumberArgument(argv[5], 1, 0xffff, &format) ||
        !NumberArgument(argv[6], 1, 8, &channels))
        return 2;
    MixerFormat mixer;
    mixer.rate = static_cast<int>(rate);
    mixer.format = static_cast<Uint16>(format);
    mixer.channels = static_cast<int>(channels);
    if (FrameBytes(mixer) == 0) return 2;
    size_t size = 0;
    Uint8* midi = SdlReadWholeFile(argv[2], &size);  // regular files only
    if (!midi) return 1;
    const int fd = open(argv[3], O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);  // made by the game
    if (fd < 0) {
        SDL_free(midi);
        return 1;
    }
    CacheWriter writer;
    StartCacheWriter(&writer, fd);
    std::vector<Uint8> samples;
    const bool rendered = RenderSamples(midi, size, mixer, &writer, &samples);
    SDL_free(midi);
    return SealCacheWriter(&writer, mixer, rendered) ? 0 : 1;
}
#else
ApartEnd RenderApart(const std::string&, const MixerFormat&, CacheWriter*)
{
    return ApartNotStarted;
}
#endif  // __linux__

}  // namespace

int RunPlatformWork(int argc, const char* const* argv)
{
#if defined(__linux__)
    if (argc >= 2 && argv[1] && std::strcmp(argv[1], RenderOption) == 0) return RenderJingleWork(argc, argv);
    g_childAnswered = true;
#else
    (void)argc;
    (void)argv;
#endif
    return -1;
}

SdlSoundFile SdlRenderJingle(const std::string& path)
{
    SdlSoundFile file;
    MixerFormat mixer;
    if (!QueryMixer(&mixer)) return file;
    size_t size = 0;
    Uint8* midi = SdlReadWholeFile(path, &size);  // regular files only: no folder or FIFO reaches FluidSynth
    if (!midi) return file;
    if (size < 4 || std::memcmp(midi, "MThd", 4) != 0) {  // no MIDI file: nothing to start a renderer for
        SDL_free(midi);
        return file;
    }
    std::lock_guard<std::mutex> one(g_renderOne);
    const std::string folder = CacheFolder();
    const std::string name = CacheName(midi, size, mixer);
    const std::string cached = folder.empty() ? std::string() : folder + "/" + name;
    SDL_RWops* found = nullptr;
    if (!cached.empty() && OpenCacheFile(cached, &found) > 0) {
        // Found, and its header and size fit (a damaged file is rendered
        // again): read when the jingle plays.
        SDL_RWclose(found);
        SDL_free(midi);
        file.renderedFile = cached;
        return file;
    }
    CacheWriter writer;
    const bool caching = !cached.empty() && OpenCacheWriter(&writer, folder, name);
    const ApartEnd apart = caching ? RenderApart(path, mixer, &writer) : ApartNotStarted;
    if (apart != ApartNotStarted) {
        // A child that failed is not tried again here: what made it fail
        // would befall the game.
        SDL_free(midi);
        if (apart == ApartKept) file.renderedFile = cached;
        return file;
    }
    std::vector<Uint8> samples;
    bool rendered = RenderSamples(midi, size, mixer, caching ? &writer : nullptr, &samples);
    const bool kept = caching && FinishCacheWriter(&writer, mixer, rendered);
    if (kept) {
        file.renderedFile = cached;
    } else if (rendered && samples.empty()) {
        // Written straight to a cache file that then failed: rendered again
        // into memory.
        rendered = RenderSamples(midi, size, mixer, nullptr, &samples);
    }
    SDL_free(midi);
    // What FluidSynth freed (the SoundFont's samples) goes back to the system.
    malloc_trim(0);
    if (!file.renderedFile.empty() || !rendered) return file;
    // No cache: the samples stay in memory.
    const Uint32 length = static_cast<Uint32>(samples.size());
    Uint8* held = static_cast<Uint8*>(SDL_malloc(length));
    if (!held) return file;
    std::memcpy(held, samples.data(), length);
    file.chunk = ChunkOf(held, length);
    return file;
}
#endif  // _WIN32

#if !defined(_WIN32)
// ---- read-back for the media tests (platform_sdl_probe.h) ----------------------
#if defined(__linux__)
int SdlProbeJingleChildrenStarted()
{
    return g_childrenStarted;
}

int SdlProbeJingleChildRunning()
{
    return g_childRunning;
}

void SdlProbeJingleChildCannotStart(bool cannot)
{
    g_childCannotStart = cannot;
}

void SdlProbeJingleChildTimeLimit(int ms)
{
    g_childTimeLimitMs = ms > 0 ? static_cast<Uint64>(ms) : 30000;
}
#else
int SdlProbeJingleChildrenStarted()
{
    return 0;
}

int SdlProbeJingleChildRunning()
{
    return 0;
}

void SdlProbeJingleChildCannotStart(bool) {}

void SdlProbeJingleChildTimeLimit(int) {}
#endif
#endif
