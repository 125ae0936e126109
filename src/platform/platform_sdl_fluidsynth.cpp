// SDL implementation of platform.h: the jingles' MIDI renderer, FluidSynth
// with a General MIDI SoundFont read through our own loader callbacks. Only
// a MIDI file that no shipped or cached rendering matches comes here (see
// platform_sdl_jingles.cpp): a run that plays only those never creates a
// synthesizer nor reads the SoundFont.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include "platform/platform_sdl_fluidsynth.h"

#include <fluidsynth.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

namespace {

const char* const DefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// FluidSynth's own default gain (0.2) leaves room for a keyboard's worth of
// voices played live; the jingles are a few voices each, and at that gain
// they came out some 15 dB under the music they follow. This gain puts them
// at the music's loudness, peaks still a few dB below full scale.
const double JingleGain = 1.15;

// One rendering at a time: FluidSynth's set-up writes process-wide state
// (its log functions), and the loaders' peak memory stays that of one.
std::mutex g_renderOne;

// The SoundFont is read through these, a slice at a time, so that a stop of
// the loaders ends its loading at once. Its name carries a prefix that only
// they take, so FluidSynth's own loader cannot read the file in their place
// once they have given up.
const char SoundFontPrefix[] = "keldrum-soundfont:";
const size_t SoundFontSlice = 256 * 1024;

std::atomic<int> g_soundFontLoads{0};  // in this process, for the media tests

void* OpenSoundFont(const char* name)
{
    const size_t prefix = sizeof SoundFontPrefix - 1;
    if (std::strncmp(name, SoundFontPrefix, prefix) != 0) return nullptr;
    return SdlOpenMediaFile(name + prefix);  // regular files only
}

int ReadSoundFont(void* buffer, fluid_long_long_t count, void* handle)
{
    char* to = static_cast<char*>(buffer);
    while (count > 0) {
        if (g_res.cancel.load(std::memory_order_relaxed)) return FLUID_FAILED;
        const size_t want = static_cast<size_t>(std::min<fluid_long_long_t>(count, SoundFontSlice));
        if (SDL_RWread(static_cast<SDL_RWops*>(handle), to, 1, want) != want) return FLUID_FAILED;
        to += want;
        count -= static_cast<fluid_long_long_t>(want);
    }
    return FLUID_OK;
}

int SeekSoundFont(void* handle, fluid_long_long_t offset, int origin)
{
    const int whence = origin == SEEK_CUR ? RW_SEEK_CUR : origin == SEEK_END ? RW_SEEK_END : RW_SEEK_SET;
    return SDL_RWseek(static_cast<SDL_RWops*>(handle), offset, whence) < 0 ? FLUID_FAILED : FLUID_OK;
}

fluid_long_long_t TellSoundFont(void* handle)
{
    const Sint64 at = SDL_RWtell(static_cast<SDL_RWops*>(handle));
    return at < 0 ? FLUID_FAILED : at;
}

int CloseSoundFont(void* handle) { return SDL_RWclose(static_cast<SDL_RWops*>(handle)) == 0 ? FLUID_OK : FLUID_FAILED; }

// The first of SDL_SOUNDFONTS (as SDL_mixer reads it), else the system's
// General MIDI one.
std::string SoundFontFile()
{
    const char* fromEnvironment = std::getenv("SDL_SOUNDFONTS");
    if (fromEnvironment && *fromEnvironment) {
        std::string list = fromEnvironment;
        return list.substr(0, list.find_first_of(";:"));
    }
    return DefaultSoundFont;
}

// Loads the SoundFont into the synthesizer; false when it cannot be read or
// the loaders stop meanwhile.
bool LoadSoundFont(fluid_synth_t* synth, fluid_settings_t* settings)
{
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (!loader) return false;
    fluid_sfloader_set_callbacks(loader, OpenSoundFont, ReadSoundFont, SeekSoundFont, TellSoundFont, CloseSoundFont);
    fluid_synth_add_sfloader(synth, loader);  // the synthesizer owns it from here
    const std::string name = SoundFontPrefix + SoundFontFile();
    ++g_soundFontLoads;
    return fluid_synth_sfload(synth, name.c_str(), 1) != FLUID_FAILED;
}

}  // namespace

std::string SdlSynthesizerStamp()
{
    const std::string font = SoundFontFile();
    struct stat info;
    if (stat(font.c_str(), &info) != 0) info = {};
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "|%lld|%lld|%g", static_cast<long long>(info.st_size),
                  static_cast<long long>(info.st_mtime), JingleGain);
    return font + stamp;
}

bool SdlSynthesizeMidi(const Uint8* midi, size_t size, int rate, std::vector<Sint16>* samples)
{
    samples->clear();
    if (size < 4 || std::memcmp(midi, "MThd", 4) != 0) return false;  // before the SoundFont is loaded
    std::lock_guard<std::mutex> one(g_renderOne);
    const size_t limitFrames = static_cast<size_t>(rate) * SdlMaxJingleSeconds;
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setnum(settings, "synth.gain", JingleGain);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // Only the instruments the file plays are read from the SoundFont.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    // Only this thread uses the synthesizer: no lock around its calls (our
    // SoundFont reader runs inside them).
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = synth ? new_fluid_player(synth) : nullptr;
    if (player && LoadSoundFont(synth, settings) && fluid_player_add_mem(player, midi, size) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
        enum { Block = 1024 };
        Sint16 block[Block * 2];
        while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && samples->size() / 2 < limitFrames &&
               !g_res.cancel.load(std::memory_order_relaxed)) {
            if (fluid_synth_write_s16(synth, Block, block, 0, 2, block, 1, 2) != FLUID_OK) break;
            samples->insert(samples->end(), block, block + Block * 2);
        }
    }
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    // What FluidSynth freed (the SoundFont's samples) goes back to the system.
    malloc_trim(0);
    if (g_res.cancel) samples->clear();
    return !samples->empty();
}

int SdlProbeSoundFontLoads() { return g_soundFontLoads; }
#endif  // _WIN32
