// The MIDI renderer of the jingles: FluidSynth and a General MIDI SoundFont
// (SDL platform, not on Windows, which plays only shipped renderings).
#pragma once
#include <SDL_stdinc.h>

#include <string>
#include <vector>

const int SdlMaxJingleSeconds = 600;  // a rendering's length at most

// Plays the MIDI file through once, as interleaved 16-bit stereo at the
// rate. False when FluidSynth or the SoundFont cannot be loaded, the file
// does not play, or the loaders stop meanwhile. One rendering runs at a time.
bool SdlSynthesizeMidi(const Uint8* midi, size_t size, int rate, std::vector<Sint16>* samples);
// What shapes a rendering besides its MIDI file: the SoundFont's file as it
// stands and the renderer's gain.
std::string SdlSynthesizerStamp();
