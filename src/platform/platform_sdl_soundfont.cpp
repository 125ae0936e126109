// SDL implementation of platform.h: the SoundFont the jingles are rendered
// with, read through our own loader callbacks.
#ifndef _WIN32
#include "platform/platform_sdl_soundfont.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

namespace {

const char* const DefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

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

int CloseSoundFont(void* handle)
{
    return SDL_RWclose(static_cast<SDL_RWops*>(handle)) == 0 ? FLUID_OK : FLUID_FAILED;
}

}  // namespace

// The SoundFont: the first of SDL_SOUNDFONTS (as SDL_mixer reads it), else
// the system's General MIDI one.
std::string SdlSoundFontFile()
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
bool SdlLoadSoundFont(fluid_synth_t* synth, fluid_settings_t* settings)
{
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (!loader) return false;
    fluid_sfloader_set_callbacks(loader, OpenSoundFont, ReadSoundFont, SeekSoundFont, TellSoundFont, CloseSoundFont);
    fluid_synth_add_sfloader(synth, loader);  // the synthesizer owns it from here
    const std::string name = SoundFontPrefix + SdlSoundFontFile();
    ++g_soundFontLoads;
    return fluid_synth_sfload(synth, name.c_str(), 1) != FLUID_FAILED;
}

int SdlProbeSoundFontLoads()
{
    return g_soundFontLoads;
}
#endif  // _WIN32
