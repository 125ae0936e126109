// What the SDL platform's tests share: a started platform with a scratch
// folder of its own (SDL's dummy video and audio drivers unless the
// environment names others), and writers of small media files.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

// A 4 x 3 RGBA picture: red everywhere but a fully see-through green pixel
// at (0, 0).
extern const unsigned char TinyPng[];
extern const size_t TinyPngSize;

typedef std::chrono::steady_clock Clock;
double SecondsSince(Clock::time_point start);

void WriteFile(const std::string& path, const void* data, size_t size);
// A 16-bit PCM WAV file of the given rate and channels; the samples are
// interleaved.
void WriteWav(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples);
// A mono 16-bit WAV of a quiet tone lasting the given time.
void WriteToneWav(const std::string& path, int milliseconds);
// Music for the stream: 44.1 kHz 16-bit stereo (the mixer's own format, so
// samples arrive unchanged), a ramp that climbs by RampStep from RampLow and
// starts again every RampPeriod frames; the file ends where a ramp ends, so
// a gapless loop continues the pattern exactly.
const int RampLow = 100, RampStep = 20, RampPeriod = 1000;
const int RampHigh = RampLow + RampStep * (RampPeriod - 1);
void WriteRampWav(const std::string& path, int frames);
// A one-track MIDI file: one note held for the given number of quarter
// notes (half a second each at the default tempo).
void WriteMidi(const std::string& path, int quarters);
bool HaveSoundFont();
// A plain grey 24-bit BMP, large enough to take the loaders a while.
void WriteBigBmp(const std::string& path, int width, int height);
// A PNG of a few dozen bytes whose header declares the given size: a valid
// signature and IHDR chunk, one empty IDAT chunk, IEND.
std::vector<unsigned char> PngDeclaring(uint32_t width, uint32_t height);
// A 24-bit PNG (no alpha) of one colour, 0xRRGGBB.
std::vector<unsigned char> SolidRgbPng(int width, int height, uint32_t rgb);
// A JPEG's markers up to a baseline frame header declaring the given size.
std::vector<unsigned char> JpegDeclaring(int width, int height);
// A PNG of random RGB pixels, stored without compression: a few megabytes
// of picture data that takes the decoder a while.
std::vector<unsigned char> NoisePng(int width, int height);
// What the code writes to stderr (the decoders' libraries print there).
std::string StderrOf(const std::function<void()>& code);
// Polls like a loading screen until the handle is no longer loading.
int WaitForLoad(int handle);
// Closes the window as its close button does; true once the platform has
// seen it.
bool CloseTheWindow();
bool Lit(Colour c);

class SdlPlatform : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string dir, good, garbage, missing;
};
