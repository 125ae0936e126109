// SDL implementation of platform.h: sound effects and music through
// SDL_mixer. Without a sound device everything is silent and nothing waits.
//
// How sounds are held:
// - A short sound file (under StreamBytes) is decoded once into a chunk and
//   played on the mixer's channels, any number at once.
// - A long one (the music) is kept as the compressed file in memory and
//   played through SDL_mixer's music stream, which decodes it as it plays
//   and loops it inside the decoder, without a gap. One long piece plays at
//   a time: starting another replaces it (the game never plays two).
// - MIDI files (PlayMusicFile) are rendered once with FluidSynth and a
//   General MIDI SoundFont into a chunk, on a loader when PrepareMusicFile
//   asked for it ahead, and played on a channel of their own. So a jingle
//   plays on under a streamed piece, and the SoundFont is not kept loaded.
//   (SDL_mixer's own MIDI decoding would hold the mixer's lock, and so stop
//   every sound, for as long as a rendering takes.)
#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>

#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

namespace {

enum { MixerChannels = 32, JingleChannel = 0 };
// Files from this size on are music: streamed, never decoded whole.
const size_t StreamBytes = 128 * 1024;
const char* const DefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// FluidSynth's own default gain (0.2) leaves room for a keyboard's worth of
// voices played live; the jingles are a few voices each, and at that gain
// they came out some 15 dB under the music they follow. This gain puts them
// at the music's loudness, peaks still a few dB below full scale.
const double JingleGain = 1.15;

Mix_Music* g_streaming = nullptr;  // the piece the music stream was last started with

// The SoundFont: the first of SDL_SOUNDFONTS (as SDL_mixer reads it), else
// the system's General MIDI one.
std::string SoundFontFile()
{
    const char* fromEnvironment = std::getenv("SDL_SOUNDFONTS");
    if (fromEnvironment && *fromEnvironment) {
        std::string list = fromEnvironment;
        return list.substr(0, list.find_first_of(";:"));
    }
    return DefaultSoundFont;
}

// A MIDI file played through once, as the mixer's format; null when it
// cannot be read or rendered.
Mix_Chunk* RenderMidi(const std::string& path)
{
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return nullptr;
    if (!SdlIsRegularFile(path.c_str())) return nullptr;  // no folder or FIFO reaches FluidSynth
    if (!fluid_is_midifile(path.c_str())) return nullptr;  // before the SoundFont is loaded
    const size_t limitFrames = static_cast<size_t>(rate) * 600;  // ten minutes at most
    // One rendering at a time: FluidSynth sets up its SoundFont loaders
    // (libinstpatch, GObject) as a synthesizer is made, and that set-up is
    // not safe on two threads at once; the two jingles are prepared on two
    // loaders together.
    static std::mutex renderOneAtATime;
    std::unique_lock<std::mutex> rendering(renderOneAtATime);
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setnum(settings, "synth.gain", JingleGain);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    std::vector<Sint16> pcm;
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = synth ? new_fluid_player(synth) : nullptr;
    if (player && fluid_synth_sfload(synth, SoundFontFile().c_str(), 1) != FLUID_FAILED &&
        fluid_player_add(player, path.c_str()) == FLUID_OK && fluid_player_play(player) == FLUID_OK) {
        enum { Block = 1024 };
        Sint16 block[Block * 2];
        while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && pcm.size() / 2 < limitFrames &&
               !g_res.cancel.load(std::memory_order_relaxed)) {
            if (fluid_synth_write_s16(synth, Block, block, 0, 2, block, 1, 2) != FLUID_OK) break;
            pcm.insert(pcm.end(), block, block + Block * 2);
        }
    }
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    rendering.unlock();
    if (pcm.empty() || g_res.cancel) return nullptr;

    // Stereo 16-bit at the mixer's rate, converted when the mixer differs.
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 2, rate, format, static_cast<Uint8>(channels), rate) < 0)
        return nullptr;
    size_t bytes = pcm.size() * sizeof(Sint16);
    convert.len = static_cast<int>(bytes);
    convert.buf = static_cast<Uint8*>(SDL_malloc(bytes * (convert.len_mult > 0 ? convert.len_mult : 1)));
    if (!convert.buf) return nullptr;
    std::memcpy(convert.buf, pcm.data(), bytes);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        SDL_free(convert.buf);
        return nullptr;
    }
    Uint32 length = static_cast<Uint32>(convert.needed ? convert.len_cvt : convert.len);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(convert.buf, length);
    if (!chunk) {
        SDL_free(convert.buf);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    return chunk;
}

struct SoundToPlay {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
};

SoundToPlay SoundOf(int sound)
{
    SoundToPlay play;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    SdlResource* res = SdlReadyResource(sound, ResourceSound);
    if (res) {
        play.chunk = res->chunk;
        play.music = res->music;
    }
    return play;
}

bool ChannelPlays(int channel, Mix_Chunk* chunk)
{
    return Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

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

bool StreamPlays(Mix_Music* music)
{
    return g_streaming == music && Mix_PlayingMusic();
}

// Sleeps in short steps, keeping the window alive, while the sound plays.
void WaitWhilePlaying(int channel, Mix_Chunk* chunk)
{
    while (!g_video.closed && ChannelPlays(channel, chunk))
        SdlWaitUntil(SdlClock::now() + std::chrono::milliseconds(10), false);
}

void WaitWhileStreaming(Mix_Music* music)
{
    while (!g_video.closed && StreamPlays(music))
        SdlWaitUntil(SdlClock::now() + std::chrono::milliseconds(10), false);
}

void PlayStreamed(Mix_Music* music, int mode, int fromStart)
{
    if (StreamPlays(music) && !fromStart) {
        // Already playing: left alone (a wait still waits for its end).
        if (mode == PlayAndWait) WaitWhileStreaming(music);
        return;
    }
    g_streaming = music;
    if (Mix_PlayMusic(music, mode == PlayLooped ? -1 : 0) != 0) {
        g_streaming = nullptr;
        return;
    }
    if (mode == PlayAndWait) WaitWhileStreaming(music);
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

// No sound of the game comes near this size. A file over it, or one whose
// header declares more (a WAV header can claim 4 GB in a few bytes, and the
// mixer allocates what it claims), is refused before the mixer sees it.
const Uint64 MaxSoundBytes = 64ull * 1024 * 1024;

void ReportTooLarge(const std::string& path, Uint64 bytes, const char* how)
{
    std::fprintf(stderr, "keldrum: the sound file %s is too large (%s%llu MB; a sound of the game is at most %llu MB)\n",
                 path.c_str(), how, static_cast<unsigned long long>((bytes + (1 << 20) - 1) >> 20),
                 static_cast<unsigned long long>(MaxSoundBytes >> 20));
}

// The largest size that a WAV (RIFF, RIFX, RF64) or AIFF (FORM) header
// declares for the file or for one of its chunks up to the samples; 0 for
// other kinds of file.
Uint64 DeclaredSoundBytes(const Uint8* bytes, size_t size)
{
    if (size < 12) return 0;
    auto little = [bytes](size_t at, int n) {
        Uint64 v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | bytes[at + i];
        return v;
    };
    auto big = [bytes](size_t at, int n) {
        Uint64 v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | bytes[at + i];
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
    if (rf64 && size >= 36 && std::memcmp(bytes + 12, "ds64", 4) == 0)
        largest = std::max(little(20, 8), little(28, 8));
    for (size_t at = 12; at + 8 <= size;) {
        const Uint64 length = read32(at + 4);
        if (!(rf64 && length == elsewhere)) largest = std::max(largest, length);
        if (std::memcmp(bytes + at, "data", 4) == 0 || std::memcmp(bytes + at, "SSND", 4) == 0) break;
        at += 8 + length + (length & 1);
    }
    return largest;
}

}  // namespace

Uint8* SdlReadWholeFile(const std::string& path, size_t* size)
{
    *size = 0;
    SDL_RWops* rw = SdlOpenMediaFile(path.c_str());  // regular files only
    if (!rw) return nullptr;
    Sint64 length = SDL_RWsize(rw);
    Uint8* bytes = nullptr;
    if (length > 0) bytes = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(length)));
    if (bytes && SDL_RWread(rw, bytes, 1, static_cast<size_t>(length)) != static_cast<size_t>(length)) {
        SDL_free(bytes);
        bytes = nullptr;
    }
    SDL_RWclose(rw);
    if (bytes) *size = static_cast<size_t>(length);
    return bytes;
}

SdlSoundFile SdlReadSoundFile(const std::string& path, bool midi)
{
    SdlSoundFile file;
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && static_cast<Uint64>(info.st_size) > MaxSoundBytes) {
        ReportTooLarge(path, static_cast<Uint64>(info.st_size), "");
        return file;
    }
    if (midi) {
        file.chunk = RenderMidi(path);
        return file;
    }
    size_t size = 0;
    Uint8* bytes = SdlReadWholeFile(path, &size);
    if (!bytes) return file;
    const Uint64 declared = DeclaredSoundBytes(bytes, size);
    if (declared > MaxSoundBytes) {
        ReportTooLarge(path, declared, "its header declares ");
        SDL_free(bytes);
        return file;
    }
    if (size < StreamBytes) {
        file.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
        SDL_free(bytes);
        return file;
    }
    // The RWops is freed with the music; the bytes live as long as it.
    file.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
    if (!file.music) {
        SDL_free(bytes);
        return file;
    }
    file.bytes = bytes;
    file.size = size;
    return file;
}

void SdlStoreSound(SdlResource& res, SdlSoundFile& file)
{
    res.chunk = file.chunk;
    res.music = file.music;
    res.fileBytes = file.bytes;
    res.fileSize = file.size;
    res.state = (file.chunk || file.music) ? ResourceReady : ResourceInvalid;
    file = SdlSoundFile();
}

void SdlFreeSoundFile(SdlSoundFile& file)
{
    if (file.chunk) Mix_FreeChunk(file.chunk);
    if (file.music) Mix_FreeMusic(file.music);
    if (file.bytes) SDL_free(file.bytes);
    file = SdlSoundFile();
}

void SdlFreeSound(SdlResource& res)
{
    if (res.music && res.music == g_streaming) g_streaming = nullptr;
    SdlSoundFile file;
    file.chunk = res.chunk;
    file.music = res.music;
    file.bytes = res.fileBytes;
    res.chunk = nullptr;
    res.music = nullptr;
    res.fileBytes = nullptr;
    res.fileSize = 0;
    SdlFreeSoundFile(file);
}

namespace {

void SilentAlsaReport(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library reports on stderr each device it cannot open: a machine
// without a sound card gets a dozen "ALSA lib ..." lines at start-up, while
// SDL simply goes on without sound (as the game does, silently). Its
// reports are turned off before SDL loads it; the library stays loaded.
void QuietAlsa()
{
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    typedef void (*Report)(const char*, int, const char*, int, const char*, ...);
    typedef int (*SetReport)(Report);
    auto set = reinterpret_cast<SetReport>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(SilentAlsaReport);
}

}  // namespace

void SdlOpenAudio()
{
    g_res.audioOpen = false;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_MP3);
    // 2048 frames (46 ms) per mix: half the wake-ups of the sound thread
    // of 1024, still well under what a click needs to sound at once.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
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
    g_streaming = nullptr;
}

void SdlCloseAudio()
{
    if (!g_res.audioOpen) return;
    SdlHaltAllSound();
    Mix_CloseAudio();
    // A loader left rendering at the end still uses the decoders' libraries.
    if (!g_res.abandoned) Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_res.audioOpen = false;
}

// ---- sound ------------------------------------------------------------------

void PlaySoundHandle(int sound, int mode, int fromStart)
{
    if (!g_res.audioOpen || g_video.closed) return;
    SoundToPlay play = SoundOf(sound);
    if (play.music) PlayStreamed(play.music, mode, fromStart);
    else if (play.chunk) PlayChunk(play.chunk, mode, fromStart);
}

void StopSound(int sound)
{
    if (!g_res.audioOpen) return;
    SoundToPlay play = SoundOf(sound);
    if (play.music && StreamPlays(play.music)) {
        Mix_HaltMusic();
        g_streaming = nullptr;
    }
    if (play.chunk) StopChunk(play.chunk);
}

void PrepareMusicFile(const char* path)
{
    if (!g_res.audioOpen || !path) return;
    std::lock_guard<std::mutex> lock(g_res.mutex);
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
    Mix_Chunk* chunk = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        if (handle >= 0 && g_res.items[handle].state == ResourceReady) chunk = g_res.items[handle].chunk;
    }
    Mix_HaltChannel(JingleChannel);  // replaces the jingle playing
    if (!chunk || g_video.closed) return;
    if (Mix_PlayChannel(JingleChannel, chunk, mode == PlayLooped ? -1 : 0) < 0) return;
    if (mode == PlayAndWait) WaitWhilePlaying(JingleChannel, chunk);
}

// ---- read-back for tests ----------------------------------------------------

namespace {

std::mutex g_captureMutex;
std::vector<short> g_capture;

void CaptureMix(void*, Uint8* stream, int length)
{
    std::lock_guard<std::mutex> lock(g_captureMutex);
    const short* samples = reinterpret_cast<const short*>(stream);
    g_capture.insert(g_capture.end(), samples, samples + length / 2);
}

}  // namespace

int SdlChannelsPlaying()
{
    return g_res.audioOpen ? Mix_Playing(-1) : 0;
}

bool SdlStreamPlaying()
{
    return g_res.audioOpen && Mix_PlayingMusic();
}

std::vector<short> SdlProbeDecodeSound(const char* path)
{
    std::vector<short> samples;
    if (!g_res.audioOpen || !path) return samples;
    const std::string name = path;
    const bool midi = name.size() > 4 && name.compare(name.size() - 4, 4, ".mid") == 0;
    Mix_Chunk* chunk = midi ? RenderMidi(name) : Mix_LoadWAV(path);
    if (!chunk) return samples;
    const short* data = reinterpret_cast<const short*>(chunk->abuf);
    samples.assign(data, data + chunk->alen / sizeof(short));
    Mix_FreeChunk(chunk);
    return samples;
}

void SdlStartMixCapture()
{
    if (!g_res.audioOpen) return;
    {
        std::lock_guard<std::mutex> lock(g_captureMutex);
        g_capture.clear();
    }
    Mix_SetPostMix(CaptureMix, nullptr);
}

std::vector<short> SdlStopMixCapture()
{
    if (g_res.audioOpen) Mix_SetPostMix(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(g_captureMutex);
    std::vector<short> captured;
    captured.swap(g_capture);
    return captured;
}
