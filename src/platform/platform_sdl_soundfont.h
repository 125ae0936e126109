// The SoundFont the jingles are rendered with (SDL platform, not on Windows).
#pragma once
#ifndef _WIN32
#include <fluidsynth.h>

#include <string>

// The first of SDL_SOUNDFONTS (as SDL_mixer reads it), else the system's
// General MIDI one.
std::string SdlSoundFontFile();
// Loads the SoundFont into the synthesizer; false when it cannot be read or
// the loaders stop meanwhile.
bool SdlLoadSoundFont(fluid_synth_t* synth, fluid_settings_t* settings);
#endif
