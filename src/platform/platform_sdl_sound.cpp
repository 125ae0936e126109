// SDL implementation of platform.h: sound effects and music through
// SDL_mixer. Without a sound device everything is silent and nothing waits.
//
// How sounds are held:
// - A short sound file (under StreamBytes) is decoded once into a chunk and
//   played on the mixer's channels, any number at once.
// - A long one (the music) is only checked when it loads. It is opened from
//   its file when it first plays, and played through SDL_mixer's music
//   stream, which reads and decodes it as it plays and loops it inside the
//   decoder, without a gap. One long piece plays at a time: starting another
//   replaces it (the game never plays two), and the one replaced is closed.
// - MIDI files (PlayMusicFile) play as renderings into samples: those the
//   build made of the game's own, else one made once with FluidSynth
//   (platform_sdl_jingles.cpp), found or made on a loader when
//   PrepareMusicFile asked for it ahead, and played on a channel of their
//   own. So a jingle plays on under a streamed piece, and no SoundFont is
//   kept loaded. (SDL_mixer's own MIDI decoding would hold the mixer's
//   lock, and so stop every sound, for as long as a rendering takes.)
#include <algorithm>
#include <cstdio>
#include <cstring>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif
#include <sys/stat.h>

#include "platform/platform_sdl_state.h"

namespace {

enum { MixerChannels = 32, JingleChannel = 0 };

const size_t StreamBytes = SdlStreamBytes;

// What plays from a file, one of each at a time: the long piece open for
// the music stream, and the jingle read from its rendering on disk (see
// JingleChunk). Their sounds' handles, -1 for none; closed with the sound
// device (SdlCloseAudio), which the platform's end does after its handles go.
struct FromFile {
    int piece = -1;
    Mix_Music* music = nullptr;
    int jingle = -1;
    Mix_Chunk* jingleChunk = nullptr;
};
FromFile g_fromFile;

void ClosePiece()
{
    if (g_fromFile.music) {
        Mix_HaltMusic();  // nothing but the open piece plays on the stream
        Mix_FreeMusic(g_fromFile.music);
    }
    g_fromFile.piece = -1;
    g_fromFile.music = nullptr;
}

void CloseJingle()
{
    if (g_fromFile.jingleChunk) Mix_FreeChunk(g_fromFile.jingleChunk);
    g_fromFile.jingle = -1;
    g_fromFile.jingleChunk = nullptr;
}

struct SoundToPlay {
    Mix_Chunk* chunk = nullptr;
    bool streamed = false;
    std::string path;
};

SoundToPlay SoundOf(int sound)
{
    SoundToPlay play;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    SdlResource* res = SdlReadyResource(sound, ResourceSound);
    if (res) play = {res->chunk, res->streamed, res->path};
    return play;
}

// Opens a long piece from its file for the music stream, in place of the
// piece open before. False when it cannot be opened (the piece playing, if
// any, then plays on).
bool OpenPiece(int sound, const std::string& path)
{
    if (g_fromFile.piece == sound) return true;
    SDL_RWops* rw = SdlOpenMediaFile(path.c_str());
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) return false;
    ClosePiece();
    g_fromFile.piece = sound;
    g_fromFile.music = music;
    return true;
}

bool ChannelPlays(int channel, Mix_Chunk* chunk) { return Mix_Playing(channel) && Mix_GetChunk(channel) == chunk; }

int PlayingChannel(Mix_Chunk* chunk)
{
    int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (ChannelPlays(channel, chunk)) return channel;
    }
    return -1;
}

void StopChunk(Mix_Chunk* chunk)
{
    int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (ChannelPlays(channel, chunk)) Mix_HaltChannel(channel);
    }
}

bool PiecePlays(int sound) { return g_fromFile.piece == sound && Mix_PlayingMusic(); }

// Sleeps in short steps, keeping the window alive, while the sound plays.
void WaitWhilePlaying(int channel, Mix_Chunk* chunk)
{
    while (!g_video.closed && ChannelPlays(channel, chunk))
        SdlWaitUntil(SdlClock::now() + std::chrono::milliseconds(10), false);
}

void WaitWhileStreaming(int sound)
{
    while (!g_video.closed && PiecePlays(sound))
        SdlWaitUntil(SdlClock::now() + std::chrono::milliseconds(10), false);
}

void PlayStreamed(int sound, int mode, int fromStart)
{
    if (PiecePlays(sound) && !fromStart) {
        // Already playing: left alone (a wait still waits for its end).
        if (mode == PlayAndWait) WaitWhileStreaming(sound);
        return;
    }
    if (Mix_PlayMusic(g_fromFile.music, mode == PlayLooped ? -1 : 0) != 0) return;
    if (mode == PlayAndWait) WaitWhileStreaming(sound);
}

void PlayChunk(Mix_Chunk* chunk, int mode, int fromStart)
{
    int channel = PlayingChannel(chunk);
    if (channel >= 0) {
        if (!fromStart) {
            if (mode == PlayAndWait) WaitWhilePlaying(channel, chunk);
            return;
        }
        StopChunk(chunk);
    }
    channel = Mix_PlayChannel(-1, chunk, mode == PlayLooped ? -1 : 0);
    if (channel < 0) return;
    if (mode == PlayAndWait) WaitWhilePlaying(channel, chunk);
}

// The rendered MIDI file of this path: made now when nothing asked for it
// ahead, waited for while a loader renders it. -1 when it cannot be made.
int MidiHandle(const char* path)
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(g_res.mutex);
            int found = -1;
            for (size_t i = 0; i < g_res.items.size(); ++i) {
                const SdlResource& res = g_res.items[i];
                if (res.kind == ResourceMidi && res.path == path) found = static_cast<int>(i);
            }
            if (found >= 0 && g_res.items[found].state != ResourceLoading) return found;
            if (found < 0) break;
        }
        if (g_video.closed) return -1;
        SdlWaitUntil(SdlClock::now() + std::chrono::milliseconds(5), false);
    }
    SdlSoundFile file = SdlReadSoundFile(path, true);
    std::lock_guard<std::mutex> lock(g_res.mutex);
    int handle = SdlAddResource(ResourceMidi, ResourceInvalid, path);
    SdlStoreSound(g_res.items[handle], file);
    return handle;
}

// The samples of a ready jingle: kept in its record when rendered into
// memory; else read from its rendering on disk (found or rendered again if
// that file has gone) in place of the jingle read before. Called with the
// jingle channel halted.
Mix_Chunk* JingleChunk(int handle)
{
    std::string rendered, path;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        if (handle < 0 || g_res.items[handle].state != ResourceReady) return nullptr;
        if (g_res.items[handle].chunk) return g_res.items[handle].chunk;
        if (g_fromFile.jingle == handle) return g_fromFile.jingleChunk;
        rendered = g_res.items[handle].renderedFile;
        path = g_res.items[handle].path;
    }
    CloseJingle();
    Mix_Chunk* chunk = SdlLoadRenderedJingle(rendered);
    if (!chunk) chunk = SdlJingleSamples(path);
    if (chunk) g_fromFile.jingle = handle;
    g_fromFile.jingleChunk = chunk;
    return chunk;
}

// No sound of the game comes near this size. A file over it, or one whose
// header declares more (a WAV header can claim 4 GB in a few bytes, and the
// mixer allocates what it claims), is refused before the mixer sees it.
const Uint64 MaxSoundBytes = 64ull * 1024 * 1024;

void ReportTooLarge(const std::string& path, Uint64 bytes, const char* how)
{
    char why[160];
    std::snprintf(why, sizeof why, "is too large (%s%llu MB; a sound of the game is at most %llu MB)", how,
                  static_cast<unsigned long long>((bytes + (1 << 20) - 1) >> 20),
                  static_cast<unsigned long long>(MaxSoundBytes >> 20));
    SdlReportUnusableMedia(path, "sound", why);
}

void ReportUndecodable(const std::string& path)
{
    SdlReportUnusableMedia(path, "sound", std::string("cannot be decoded: ") + Mix_GetError());
}

// The largest size that a WAV (RIFF, RIFX, RF64) or AIFF (FORM) header
// declares for the file or for one of its chunks up to the samples; 0 for
// other kinds of file.
Uint64 DeclaredSoundBytes(const Uint8* bytes, size_t size)
{
    if (size < 12) return 0;
    auto little = [bytes](size_t at, int n) {
        Uint64 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | bytes[at + i];
        return v;
    };
    auto big = [bytes](size_t at, int n) {
        Uint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | bytes[at + i];
        return v;
    };
    const bool riff = std::memcmp(bytes, "RIFF", 4) == 0 || std::memcmp(bytes, "RIFX", 4) == 0;
    const bool rf64 = std::memcmp(bytes, "RF64", 4) == 0;
    const bool form = std::memcmp(bytes, "FORM", 4) == 0;
    if (!riff && !rf64 && !form) return 0;
    const bool bigEndian = form || bytes[3] == 'X';
    auto read32 = [&](size_t at) { return bigEndian ? big(at, 4) : little(at, 4); };
    // RF64 keeps its real sizes in a ds64 chunk (the file's, then the
    // samples'), with all ones in the fields of the ordinary header.
    const Uint64 elsewhere = 0xFFFFFFFFu;
    Uint64 largest = rf64 ? 0 : read32(4);
    if (rf64 && size >= 36 && std::memcmp(bytes + 12, "ds64", 4) == 0) largest = std::max(little(20, 8), little(28, 8));
    for (size_t at = 12; at + 8 <= size;) {
        const Uint64 length = read32(at + 4);
        if (!(rf64 && length == elsewhere)) largest = std::max(largest, length);
        if (std::memcmp(bytes + at, "data", 4) == 0 || std::memcmp(bytes + at, "SSND", 4) == 0) break;
        at += 8 + length + (length & 1);
    }
    return largest;
}

}  // namespace

SdlSoundFile SdlReadSoundFile(const std::string& path, bool midi)
{
    SdlSoundFile file;
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && static_cast<Uint64>(info.st_size) > MaxSoundBytes) {
        ReportTooLarge(path, static_cast<Uint64>(info.st_size), "");
        return file;
    }
    if (midi) return SdlRenderJingle(path);
#ifdef __EMSCRIPTEN__
    if (SdlWebPieceToCome(path.c_str())) {
        file.streamed = true;
        return file;
    }
#endif
    SDL_RWops* rw = SdlOpenMediaFile(path.c_str());  // regular files only
    if (!rw) return file;
    const Sint64 size = SDL_RWsize(rw);
    if (size == 0) {
        SDL_RWclose(rw);
        SdlReportUnusableMedia(path, "sound", "is empty");
        return file;
    }
    // What the header declares, from the file's head (a long file is not
    // read whole here).
    Uint8 head[64 * 1024];
    const size_t got = SDL_RWread(rw, head, 1, sizeof head);
    const Uint64 declared = DeclaredSoundBytes(head, got);
    if (declared > MaxSoundBytes || SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) {
        if (declared > MaxSoundBytes) ReportTooLarge(path, declared, "its header declares ");
        SDL_RWclose(rw);
        return file;
    }
    if (size >= 0 && static_cast<size_t>(size) < StreamBytes) {
        SDL_RWclose(rw);
        size_t read = 0;
        Uint8* bytes = SdlReadWholeFile(path, &read);
        if (!bytes) return file;
        file.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(read)), 1);
#ifdef __EMSCRIPTEN__
        SdlWebTrimCodingGap(file.chunk, bytes, read);
#endif
        SDL_free(bytes);
        if (!file.chunk) ReportUndecodable(path);
        return file;
    }
    // Music: only checked here (the decoder reads its head); opened again
    // from the file when it plays.
    Mix_Music* check = Mix_LoadMUS_RW(rw, 1);
    if (!check) {
        ReportUndecodable(path);
        return file;
    }
    Mix_FreeMusic(check);
    file.streamed = true;
    return file;
}

void SdlStoreSound(SdlResource& res, SdlSoundFile& file)
{
    res.chunk = file.chunk;
    res.streamed = file.streamed;
    res.renderedFile = file.renderedFile;
    res.state = (file.chunk || file.streamed || !file.renderedFile.empty()) ? ResourceReady : ResourceInvalid;
    file = SdlSoundFile();
}

void SdlFreeSound(SdlResource& res)
{
    if (res.chunk) Mix_FreeChunk(res.chunk);
    res.chunk = nullptr;
}

namespace {

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
void SilentAlsaReport(const char*, int, const char*, int, const char*, ...) {}
#endif

// The ALSA library reports on stderr each device it cannot open: a machine
// without a sound card gets a dozen "ALSA lib ..." lines at start-up, while
// SDL simply goes on without sound (as the game does, silently). Its
// reports are turned off before SDL loads it; the library stays loaded.
// (Windows and the browser have no ALSA.)
void QuietAlsa()
{
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    typedef void (*Report)(const char*, int, const char*, int, const char*, ...);
    typedef int (*SetReport)(Report);
    auto set = reinterpret_cast<SetReport>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(SilentAlsaReport);
#endif
}

// The sound device of a run whose window was closed, left open (see
// SdlCloseAudio) until the process ends or the platform starts again.
bool g_deviceLeftOpen = false;

void CloseDevice()
{
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

void SdlOpenAudio()
{
    g_res.audioOpen = false;
    if (g_deviceLeftOpen) CloseDevice();
    g_deviceLeftOpen = false;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_MP3);
    // 2048 frames (46 ms) per mix: half the wake-ups of the sound thread
    // of 1024, still well under what a click needs to sound at once.
    if (Mix_OpenAudio(SdlMixerRate, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(MixerChannels);
    Mix_ReserveChannels(1);  // the jingles' own channel
    g_res.audioOpen = true;
}

void SdlHaltAllSound()
{
    if (!g_res.audioOpen) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

bool SdlCloseAudio()
{
    if (!g_res.audioOpen) return g_deviceLeftOpen;
    SdlHaltAllSound();
    ClosePiece();
    CloseJingle();
    g_res.audioOpen = false;
    if (g_video.closed) {
        // The player closed the window: the process is about to end. SDL
        // closes a device only after playing two more buffers of silence
        // into it (some 90 ms here); instead it is left to the system to
        // close with the process, its mixer paused with nothing to play.
        Mix_Pause(-1);
        Mix_PauseMusic();
        g_deviceLeftOpen = true;
        return true;
    }
    CloseDevice();
    return false;
}

// ---- sound ------------------------------------------------------------------

void PlaySoundHandle(int sound, int mode, int fromStart)
{
    if (!g_res.audioOpen || g_video.closed) return;
    SoundToPlay play = SoundOf(sound);
#ifdef __EMSCRIPTEN__
    if (play.streamed && SdlWebPlayOnArrival(sound, play.path.c_str(), mode, fromStart)) return;
#endif
    if (play.streamed && OpenPiece(sound, play.path))
        PlayStreamed(sound, mode, fromStart);
    else if (play.chunk)
        PlayChunk(play.chunk, mode, fromStart);
}

void StopSound(int sound)
{
    if (!g_res.audioOpen) return;
#ifdef __EMSCRIPTEN__
    SdlWebForgetPlay(sound);
#endif
    if (PiecePlays(sound)) Mix_HaltMusic();
    SoundToPlay play = SoundOf(sound);
    if (play.chunk) StopChunk(play.chunk);
}

void PrepareMusicFile(const char* path)
{
    if (!g_res.audioOpen || !path) return;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    if (g_res.cancel) return;
    for (const SdlResource& res : g_res.items) {
        if (res.kind == ResourceMidi && res.path == path) return;
    }
    int handle = SdlAddResource(ResourceMidi, ResourceLoading, path);
    g_res.jobs.push_back(SdlLoadJob{handle, ResourceMidi, path, false});
    g_res.wake.notify_one();
}

void PlayMusicFile(const char* path, int mode)
{
    if (!g_res.audioOpen || !path || g_video.closed) return;
    int handle = MidiHandle(path);
    Mix_HaltChannel(JingleChannel);  // replaces the jingle playing
    Mix_Chunk* chunk = JingleChunk(handle);
    if (!chunk || g_video.closed) return;
    if (Mix_PlayChannel(JingleChannel, chunk, mode == PlayLooped ? -1 : 0) < 0) return;
    if (mode == PlayAndWait) WaitWhilePlaying(JingleChannel, chunk);
}
