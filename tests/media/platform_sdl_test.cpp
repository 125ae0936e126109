// The SDL platform itself, run with SDL_VIDEODRIVER=dummy and
// SDL_AUDIODRIVER=dummy: loading states, drawing and blending, text, sound
// waits and the pacing of the poll loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"

namespace {

// A 4 x 3 RGBA picture: red everywhere but a fully see-through green pixel
// at (0, 0).
const unsigned char TinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb4, 0xf4, 0xae,
    0xc6, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0xf8, 0xcf, 0x00,
    0x46, 0x30, 0x8c, 0xc2, 0xc1, 0x2a, 0x00, 0x00, 0x32, 0x1d, 0x16, 0xea, 0x3f, 0xad, 0xba, 0x92,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

typedef std::chrono::steady_clock Clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void WriteFile(const std::string& path, const void* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// A mono 16-bit WAV of a quiet tone lasting the given time.
void WriteWav(const std::string& path, int milliseconds)
{
    const int rate = 22050;
    const uint32_t samples = rate * milliseconds / 1000;
    std::vector<unsigned char> bytes;
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&bytes](uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&bytes](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    tag("RIFF");
    put32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) put16(static_cast<uint16_t>((i / 25) % 2 ? 800 : -800));
    WriteFile(path, bytes.data(), bytes.size());
}

// Music for the stream: 44.1 kHz 16-bit stereo (the mixer's own format, so
// samples arrive unchanged), a ramp that climbs by RampStep from RampLow and
// starts again every RampPeriod frames; the file ends where a ramp ends, so
// a gapless loop continues the pattern exactly.
const int RampLow = 100, RampStep = 20, RampPeriod = 1000;
const int RampHigh = RampLow + RampStep * (RampPeriod - 1);

void WriteRampWav(const std::string& path, int frames)
{
    std::vector<unsigned char> bytes;
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&bytes](uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&bytes](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    const uint32_t data = static_cast<uint32_t>(frames) * 4;
    tag("RIFF");
    put32(36 + data);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(2);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(16);
    tag("data");
    put32(data);
    for (int i = 0; i < frames; ++i) {
        uint16_t v = static_cast<uint16_t>(RampLow + RampStep * (i % RampPeriod));
        put16(v);
        put16(v);
    }
    WriteFile(path, bytes.data(), bytes.size());
}

// A one-track MIDI file: one note held for the given number of quarter
// notes (half a second each at the default tempo).
void WriteMidi(const std::string& path, int quarters)
{
    uint32_t ticks = static_cast<uint32_t>(quarters) * 96;
    std::vector<unsigned char> delta;  // variable-length quantity
    delta.push_back(static_cast<unsigned char>(ticks & 0x7F));
    while (ticks >>= 7) delta.insert(delta.begin(), static_cast<unsigned char>(0x80 | (ticks & 0x7F)));
    std::vector<unsigned char> track = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64};
    track.insert(track.end(), delta.begin(), delta.end());
    const unsigned char tail[] = {0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    track.insert(track.end(), tail, tail + sizeof tail);
    std::vector<unsigned char> bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    uint32_t length = static_cast<uint32_t>(track.size());
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(length >> shift));
    bytes.insert(bytes.end(), track.begin(), track.end());
    WriteFile(path, bytes.data(), bytes.size());
}

bool HaveSoundFont()
{
    return access("/usr/share/sounds/sf2/TimGM6mb.sf2", R_OK) == 0 || getenv("SDL_SOUNDFONTS");
}

// A plain grey 24-bit BMP, large enough to take the loaders a while.
void WriteBigBmp(const std::string& path, int width, int height)
{
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * height;
    std::vector<unsigned char> bytes(54 + pixelBytes, 0x80);
    auto put = [&bytes](size_t at, uint32_t v, int size) {
        for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54 + pixelBytes, 4);
    put(6, 0, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(30, 0, 4);
    put(34, pixelBytes, 4);
    put(38, 2835, 4);
    put(42, 2835, 4);
    put(46, 0, 4);
    put(50, 0, 4);
    WriteFile(path, bytes.data(), bytes.size());
}

uint32_t Crc32(const unsigned char* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A PNG of a few dozen bytes whose header declares the given size: a valid
// signature and IHDR chunk, one empty IDAT chunk, IEND.
std::vector<unsigned char> PngDeclaring(uint32_t width, uint32_t height)
{
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
        put32(static_cast<uint32_t>(data.size()));
        size_t start = bytes.size();
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        put32(Crc32(bytes.data() + start, bytes.size() - start));
    };
    std::vector<unsigned char> header;
    for (uint32_t v : {width, height})
        for (int i = 3; i >= 0; --i) header.push_back(static_cast<unsigned char>(v >> (8 * i)));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk("IEND", {});
    return bytes;
}

// A JPEG's markers up to a baseline frame header declaring the given size.
std::vector<unsigned char> JpegDeclaring(int width, int height)
{
    std::vector<unsigned char> bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    bytes.insert(bytes.end(), {0xFF, 0xC0, 0x00, 0x11, 0x08, static_cast<unsigned char>(height >> 8),
                               static_cast<unsigned char>(height), static_cast<unsigned char>(width >> 8),
                               static_cast<unsigned char>(width), 0x03, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

// A PNG of random RGB pixels, stored without compression: a few megabytes
// of picture data that takes the decoder a while.
std::vector<unsigned char> NoisePng(int width, int height)
{
    std::vector<unsigned char> raw;
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width * 3; ++x) {
            seed = seed * 1103515245u + 12345u;
            raw.push_back(static_cast<unsigned char>(seed >> 16));
        }
    }
    std::vector<unsigned char> zlib = {0x78, 0x01};
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        zlib.push_back(at + length == raw.size() ? 1 : 0);
        zlib.insert(zlib.end(), {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                 static_cast<unsigned char>(~length), static_cast<unsigned char>(~length >> 8)});
        zlib.insert(zlib.end(), raw.begin() + at, raw.begin() + at + length);
    }
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (int shift = 24; shift >= 0; shift -= 8) zlib.push_back(static_cast<unsigned char>(((b << 16) | a) >> shift));

    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto chunk = [&](const char* type, const unsigned char* data, size_t size) {
        put32(static_cast<uint32_t>(size));
        size_t start = bytes.size();
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data, data + size);
        put32(Crc32(bytes.data() + start, bytes.size() - start));
    };
    std::vector<unsigned char> header;
    for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
        for (int i = 3; i >= 0; --i) header.push_back(static_cast<unsigned char>(v >> (8 * i)));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    chunk("IHDR", header.data(), header.size());
    for (size_t at = 0; at < zlib.size(); at += 8192)
        chunk("IDAT", zlib.data() + at, std::min<size_t>(8192, zlib.size() - at));
    chunk("IEND", nullptr, 0);
    return bytes;
}

// What the code writes to stderr (the decoders' libraries print there).
std::string StderrOf(const std::function<void()>& code)
{
    std::fflush(stderr);
    char path[] = "/tmp/keldrum-stderr-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0) return "could not capture stderr";
    const int saved = dup(2);
    dup2(file, 2);
    code();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    char buffer[4096];
    ssize_t got;
    lseek(file, 0, SEEK_SET);
    while ((got = read(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    close(file);
    unlink(path);
    return text;
}

// Polls like a loading screen until the handle is no longer loading.
int WaitForLoad(int handle)
{
    Clock::time_point start = Clock::now();
    while (IsLoading(handle) == 1 && SecondsSince(start) < 10) PumpMessages();
    return IsLoading(handle);
}

// Closes the window as its close button does; true once the platform has
// seen it.
bool CloseTheWindow()
{
    SdlProbeCloseWindow();
    Clock::time_point start = Clock::now();
    while (PumpMessages() == 0 && SecondsSince(start) < 10) {
    }
    return PumpMessages() == -1;
}

bool Lit(Colour c)
{
    return c != 0;
}

class SdlPlatform : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/keldrum-platform-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        good = dir + "/tiny.png";
        garbage = dir + "/garbage.png";
        missing = dir + "/missing.png";
        WriteFile(good, TinyPng, sizeof TinyPng);
        const char junk[] = "this is not a picture at all, only words";
        WriteFile(garbage, junk, sizeof junk);
        // Headless by default, with a sound device that plays in real time.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Rendered jingles go to a cache folder of the test's own.
        setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
        SetWindowedMode(1);
        ASSERT_EQ(StartPlatform(), 0);
        SetWindowTitle("Keldrum");
    }
    void TearDown() override
    {
        EndPlatform();
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string dir, good, garbage, missing;
};

TEST_F(SdlPlatform, BackgroundLoadsEndReadyOrInvalidAndNeverHang)
{
    SetAsyncLoading(1);
    int image = LoadImageFile(good.c_str());
    int gone = LoadImageFile(missing.c_str());
    int broken = LoadImageFile(garbage.c_str());
    int brokenSound = LoadSoundFile(garbage.c_str());
    SetAsyncLoading(0);

    ASSERT_GE(image, 0);
    EXPECT_NE(IsLoading(image), -1);
    int width = 0, height = 0;
    EXPECT_EQ(WaitForLoad(image), 0);
    EXPECT_EQ(GetImageSize(image, &width, &height), 0);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);

    EXPECT_EQ(WaitForLoad(gone), -1);
    EXPECT_EQ(WaitForLoad(broken), -1);
    EXPECT_EQ(WaitForLoad(brokenSound), -1);
    EXPECT_EQ(GetImageSize(broken, &width, &height), -1);
    EXPECT_EQ(IsLoading(-1), -1);
    EXPECT_EQ(IsLoading(99999), -1);

    // Synchronous loads are ready at once, or invalid at once.
    EXPECT_EQ(IsLoading(LoadImageFile(good.c_str())), 0);
    EXPECT_EQ(LoadImageFile(missing.c_str()), -1);
    EXPECT_EQ(LoadImageFile(garbage.c_str()), -1);

    // A handle answers 1 while the workers are still busy with it.
    std::string big = dir + "/big.bmp";
    WriteBigBmp(big, 1000, 1000);
    SetAsyncLoading(1);
    std::vector<int> batch;
    for (int i = 0; i < 20; ++i) batch.push_back(LoadImageFile(big.c_str()));
    SetAsyncLoading(0);
    EXPECT_EQ(IsLoading(batch.back()), 1);
    for (int handle : batch) EXPECT_EQ(WaitForLoad(handle), 0);
}

TEST_F(SdlPlatform, PicturesDeclaringHugeSizesAreRefusedBeforeDecoding)
{
    // A few bytes claiming 60000 x 60000 pixels would have the decoder
    // allocate gigabytes; a refused picture is a failed load.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"huge.png", PngDeclaring(60000, 60000)},
        {"wide.png", PngDeclaring(4097, 1)},
        {"huge.jpg", JpegDeclaring(60000, 60000)},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        WriteFile(path, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(LoadImageFile(path.c_str()), -1) << c.name;
        SetAsyncLoading(1);
        int queued = LoadImageFile(path.c_str());
        SetAsyncLoading(0);
        EXPECT_EQ(WaitForLoad(queued), -1) << c.name;
    }
    const std::string hugeBmp = dir + "/huge.bmp";
    WriteBigBmp(hugeBmp, 4097, 2);
    EXPECT_EQ(LoadImageFile(hugeBmp.c_str()), -1);
    // The largest side a picture may have still loads.
    const std::string largest = dir + "/largest.bmp";
    WriteBigBmp(largest, 4096, 2);
    int image = LoadImageFile(largest.c_str());
    int width = 0, height = 0;
    EXPECT_EQ(GetImageSize(image, &width, &height), 0);
    EXPECT_EQ(width, 4096);
}

TEST_F(SdlPlatform, OnlyRegularFilesReachTheLoaders)
{
    // A folder or a FIFO in place of a picture, a sound or a MIDI file is a
    // failed load: no crash (a folder once sized as 2^63 bytes), no hang.
    const std::string folder = dir + "/folder.mid";
    const std::string fifo = dir + "/fifo.mid";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    alarm(60);  // a hang ends the run
    for (const std::string& path : {folder, fifo}) {
        SetWindowIcon(path.c_str());
        EXPECT_EQ(LoadImageFile(path.c_str()), -1) << path;
        EXPECT_EQ(LoadSoundFile(path.c_str()), -1) << path;
        SetAsyncLoading(1);
        int image = LoadImageFile(path.c_str());
        int sound = LoadSoundFile(path.c_str());
        SetAsyncLoading(0);
        EXPECT_EQ(WaitForLoad(image), -1) << path;
        EXPECT_EQ(WaitForLoad(sound), -1) << path;
        Clock::time_point start = Clock::now();
        PlayMusicFile(path.c_str(), PlayInBackground);
        PlayMusicFile(path.c_str(), PlayAndWait);
        EXPECT_LT(SecondsSince(start), 1.0) << path;
    }
    alarm(0);
}

// A WAV header declaring 2 GB would have the mixer allocate 2 GB; no sound
// of the game comes near 64 MB either. Such a file is a failed load, with a
// line on stderr, whether the size is declared or real.
TEST_F(SdlPlatform, SoundFilesOutOfProportionAreRefusedBeforeTheyAreRead)
{
    const std::string declared = dir + "/declares-2gb.wav";
    WriteWav(declared, 100);
    std::vector<unsigned char> bytes(44);
    std::FILE* file = std::fopen(declared.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    const uint32_t huge = 0x7FFFFF00u;
    for (int i = 0; i < 4; ++i) bytes[40 + i] = static_cast<unsigned char>((huge - 36) >> (8 * i));  // data
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<unsigned char>(huge >> (8 * i));         // RIFF
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    const std::string big = dir + "/big.wav";  // an honest header, then 65 MB (sparse)
    WriteWav(big, 100);
    ASSERT_EQ(truncate(big.c_str(), 65 * 1024 * 1024), 0);
    const std::string fits = dir + "/fits.wav";
    WriteWav(fits, 100);
    ASSERT_EQ(truncate(fits.c_str(), 60 * 1024 * 1024), 0);

    for (const std::string& path : {declared, big}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadSoundFile(path.c_str()), -1) << path;
        SetAsyncLoading(1);
        int queued = LoadSoundFile(path.c_str());
        SetAsyncLoading(0);
        EXPECT_EQ(WaitForLoad(queued), -1) << path;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("keldrum: the sound file " + path + " is too large"), std::string::npos) << err;
    }
    EXPECT_GE(LoadSoundFile(fits.c_str()), 0);
}

TEST_F(SdlPlatform, ImagesHonourTransparencyAndOpacity)
{
    int image = LoadImageFile(good.c_str());
    ASSERT_GE(image, 0);
    SetDrawTarget(BackScreen);
    ClearScreen();

    DrawImage(10, 10, image, 1);
    EXPECT_EQ(SdlProbePixel(BackScreen, 10, 10), 0x000000u);  // see-through pixel
    EXPECT_EQ(SdlProbePixel(BackScreen, 11, 10), 0xFF0000u);
    EXPECT_EQ(SdlProbePixel(BackScreen, 14, 10), 0x000000u);  // right of the picture

    DrawImage(20, 10, image, 0);  // alpha ignored
    EXPECT_EQ(SdlProbePixel(BackScreen, 20, 10), 0x00FF00u);

    SetBlendMode(BlendAlpha, 128);
    DrawImage(30, 10, image, 0);
    Colour half = SdlProbePixel(BackScreen, 31, 10);
    EXPECT_NEAR(static_cast<int>(half >> 16), 128, 3);
    EXPECT_NEAR(static_cast<int>((SdlProbePixel(BackScreen, 30, 10) >> 8) & 0xFF), 128, 3);
    SetBlendMode(BlendAlpha, 999);  // clamped to opaque
    DrawImage(40, 10, image, 0);
    EXPECT_EQ(SdlProbePixel(BackScreen, 41, 10), 0xFF0000u);
    SetBlendMode(BlendAlpha, 0);
    DrawImage(50, 10, image, 0);
    EXPECT_EQ(SdlProbePixel(BackScreen, 51, 10), 0x000000u);
    SetBlendMode(BlendNone, 0);

    // Invalid handles draw nothing.
    DrawImage(60, 10, -1, 0);
    DrawImage(60, 10, 12345, 1);
    EXPECT_EQ(SdlProbePixel(BackScreen, 61, 10), 0x000000u);
}

TEST_F(SdlPlatform, FrontShowsTheBackWhenSelectedAndTheBackKeepsItsPixels)
{
    int image = LoadImageFile(good.c_str());
    SetDrawTarget(FrontScreen);
    ClearScreen();
    SetDrawTarget(BackScreen);
    ClearScreen();
    DrawImage(100, 100, image, 0);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 101, 100), 0x000000u);

    FlipScreen();
    EXPECT_EQ(SdlProbePixel(FrontScreen, 101, 100), 0xFF0000u);
    EXPECT_EQ(SdlProbePixel(BackScreen, 101, 100), 0xFF0000u);
    EXPECT_EQ(GetDrawTarget(), BackScreen);

    DrawImage(200, 200, image, 0);
    SetDrawTarget(FrontScreen);
    EXPECT_EQ(GetDrawTarget(), FrontScreen);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 201, 200), 0xFF0000u);

    // Selecting the front again (front to front) copies nothing.
    SetDrawTarget(FrontScreen);
    ClearScreen();
    SetDrawTarget(FrontScreen);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 201, 200), 0x000000u);
}

TEST_F(SdlPlatform, SelectingTheShownScreenKeepsThePictureOnShow)
{
    int image = LoadImageFile(good.c_str());
    ASSERT_GE(image, 0);

    // A loop that flipped its frame and has just cleared the back for the
    // next one: the front keeps the flipped frame, an overlay lies over it.
    SetDrawTarget(BackScreen);
    ClearScreen();
    DrawImage(100, 100, image, 0);
    FlipScreen();
    ClearScreen();
    SelectShownScreen();
    EXPECT_EQ(GetDrawTarget(), FrontScreen);
    DrawImage(200, 200, image, 0);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 101, 100), 0xFF0000u);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 201, 200), 0xFF0000u);

    // A front screen cleared between two screens, the clear shown or not:
    // the picture before the clear comes back.
    for (bool shown : {false, true}) {
        ClearScreen();
        DrawImage(50, 50, image, 0);
        PumpMessages();
        EXPECT_EQ(SdlProbePixel(FrontScreen, 51, 50), 0xFF0000u);
        ClearScreen();
        if (shown) {
            EXPECT_EQ(SdlProbePixel(FrontScreen, 51, 50), 0x000000u);
        }
        SelectShownScreen();
        EXPECT_EQ(SdlProbePixel(FrontScreen, 51, 50), 0xFF0000u) << (shown ? "shown" : "not shown");
    }

    // A clear followed by a drawing is a new picture: nothing comes back.
    ClearScreen();
    DrawImage(300, 300, image, 0);
    SelectShownScreen();
    EXPECT_EQ(SdlProbePixel(FrontScreen, 51, 50), 0x000000u);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 301, 300), 0xFF0000u);
}

TEST_F(SdlPlatform, TheFrontScreenAlwaysShowsTheLatestFrame)
{
    // Screens redraw the whole front screen every pass; whether a pass
    // repeats the previous frame or not, the front must hold what was drawn.
    int image = LoadImageFile(good.c_str());
    SetDrawTarget(FrontScreen);
    for (int pass = 0; pass < 3; ++pass) {
        ClearScreen();
        DrawImage(10, 10, image, 0);
        PumpMessages();
        EXPECT_EQ(SdlProbePixel(FrontScreen, 10, 10), 0x00FF00u);
        EXPECT_EQ(SdlProbePixel(FrontScreen, 11, 10), 0xFF0000u);
    }
    ClearScreen();
    EXPECT_EQ(SdlProbePixel(FrontScreen, 11, 10), 0x000000u);

    // A draw after the frame was shown, without a clear, adds to it; the
    // next cleared frame takes it away again.
    ClearScreen();
    DrawImage(10, 10, image, 0);
    PumpMessages();
    DrawImage(20, 10, image, 0);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 21, 10), 0xFF0000u);
    ClearScreen();
    DrawImage(10, 10, image, 0);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 21, 10), 0x000000u);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 11, 10), 0xFF0000u);

    // The same calls draw more once a picture has finished loading.
    std::string big = dir + "/big.bmp";
    WriteBigBmp(big, 1000, 1000);
    SetAsyncLoading(1);
    int late = LoadImageFile(big.c_str());
    SetAsyncLoading(0);
    ClearScreen();
    DrawImage(0, 0, late, 0);
    PumpMessages();
    ASSERT_EQ(WaitForLoad(late), 0);
    ClearScreen();
    DrawImage(0, 0, late, 0);
    PumpMessages();
    EXPECT_EQ(SdlProbePixel(FrontScreen, 300, 300), 0x808080u);

    // Selecting the front screen from the back one replaces the frame.
    SetDrawTarget(BackScreen);
    ClearScreen();
    SetDrawTarget(FrontScreen);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 300, 300), 0x000000u);
}

TEST_F(SdlPlatform, FlipsShowEachNewBackFrame)
{
    // The match screens: clear the back screen, draw, flip, every frame.
    int image = LoadImageFile(good.c_str());
    auto frame = [image](int x) {
        SetDrawTarget(BackScreen);
        ClearScreen();
        DrawImage(x, 10, image, 0);
        FlipScreen();
        ClearScreen();
    };
    Clock::time_point start = Clock::now();
    for (int i = 0; i < 30; ++i) frame(10);
    double took = SecondsSince(start);
    EXPECT_GT(took, 0.3);  // the same frame again still keeps the display's beat
    EXPECT_LT(took, 1.5);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 11, 10), 0xFF0000u);
    frame(20);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 11, 10), 0x000000u);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 21, 10), 0xFF0000u);

    // Drawing on the front between flips does not survive the next flip.
    frame(10);
    SetDrawTarget(FrontScreen);
    DrawImage(30, 10, image, 0);
    frame(10);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 31, 10), 0x000000u);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 11, 10), 0xFF0000u);

    // Selecting the front shows the back as it is: here, just cleared.
    SetDrawTarget(FrontScreen);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 11, 10), 0x000000u);
}

TEST_F(SdlPlatform, FramesDrawnOverThePreviousOneFadeAndSettle)
{
    // The difficulty screen: no clear, each frame drawn at 225 over the last.
    int image = LoadImageFile(good.c_str());
    SetDrawTarget(BackScreen);
    ClearScreen();
    FlipScreen();
    SetBlendMode(BlendAlpha, 225);
    DrawImage(10, 10, image, 0);
    FlipScreen();
    EXPECT_NEAR(static_cast<int>(SdlProbePixel(FrontScreen, 11, 10) >> 16), 225, 2);
    for (int i = 0; i < 10; ++i) {
        DrawImage(10, 10, image, 0);
        FlipScreen();
    }
    auto red = [](Colour c) { return (c >> 16) >= 250 && (c & 0xFFFF) == 0; };  // blending rounds
    EXPECT_TRUE(red(SdlProbePixel(FrontScreen, 11, 10)));

    // Another frame drawn over it adds to the picture.
    for (int i = 0; i < 3; ++i) {
        DrawImage(20, 10, image, 0);
        FlipScreen();
    }
    EXPECT_TRUE(red(SdlProbePixel(FrontScreen, 21, 10)));
    EXPECT_TRUE(red(SdlProbePixel(FrontScreen, 11, 10)));
    SetBlendMode(BlendNone, 0);
    ClearScreen();
    FlipScreen();
    EXPECT_EQ(SdlProbePixel(FrontScreen, 21, 10), 0x000000u);
}

TEST_F(SdlPlatform, TextStaysOnOneLine)
{
    SetDrawTarget(BackScreen);
    auto litRows = [](int x0, int y0, int y1) {
        int rows = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x0 + 200; ++x) {
                if (Lit(SdlProbePixel(BackScreen, x, y))) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };

    ClearScreen();
    DrawTextAt(10, 10, "Now Loading\nsecond", MakeColor(225, 225, 225), 1);
    EXPECT_GT(litRows(10, 10, 40), 5);
    EXPECT_EQ(litRows(10, 40, 80), 0);

    ClearScreen();
    DrawTextFormatAt(10, 100, MakeColor(10, 200, 10), "スコアは%dでした。", 9290);
    EXPECT_GT(litRows(10, 100, 130), 5);

    std::string huge(5000, 'x');
    DrawTextFormatAt(10, 200, MakeColor(255, 255, 255), "%s", huge.c_str());  // cut, not overrun
    DrawTextAt(10, 300, "", MakeColor(255, 255, 255), 0);
    DrawTextAt(10, 300, nullptr, MakeColor(255, 255, 255), 0);

    int font = MakeFont(25, 7);
    ASSERT_GE(font, 0);
    EXPECT_EQ(IsLoading(font), 0);
    ClearScreen();
    DrawTextWithFont(10, 400, "Thank you for playing!", MakeColor(225, 225, 225), font, 0);
    EXPECT_GT(litRows(10, 400, 440), 12);
    ClearScreen();
    DrawTextWithFont(10, 400, "nothing", MakeColor(225, 225, 225), -1, 0);
    EXPECT_EQ(litRows(10, 400, 440), 0);

    // The same text drawn many times over costs one picture: this stays quick.
    Clock::time_point start = Clock::now();
    for (int i = 0; i < 2000; ++i) DrawTextAt(10, 10, "ボタンを選んでください", MakeColor(10, 10, 10), 1);
    EXPECT_LT(SecondsSince(start), 2.0);
}

TEST_F(SdlPlatform, SoundsPlayToTheirEndAndBadOnesAreSkipped)
{
    std::string tone = dir + "/tone.wav";
    WriteWav(tone, 300);
    SetAsyncLoading(1);
    int queued = LoadSoundFile(tone.c_str());
    SetAsyncLoading(0);
    int sound = LoadSoundFile(tone.c_str());
    ASSERT_GE(sound, 0);
    EXPECT_EQ(WaitForLoad(queued), 0);
    EXPECT_EQ(LoadSoundFile(missing.c_str()), -1);

    Clock::time_point start = Clock::now();
    PlaySoundHandle(sound, PlayAndWait, 1);
    double took = SecondsSince(start);
    EXPECT_GT(took, 0.25);
    EXPECT_LT(took, 3.0);

    start = Clock::now();
    PlaySoundHandle(-1, PlayAndWait, 1);
    PlaySoundHandle(12345, PlayAndWait, 1);
    EXPECT_LT(SecondsSince(start), 0.1);

    PlaySoundHandle(queued, PlayLooped, 1);
    PlaySoundHandle(queued, PlayLooped, 0);  // left alone
    StopSound(queued);
    StopSound(-1);
    start = Clock::now();
    PlaySoundHandle(queued, PlayInBackground, 1);
    EXPECT_LT(SecondsSince(start), 0.1);
    PlayMusicFile(missing.c_str(), PlayInBackground);
}

TEST_F(SdlPlatform, PollingIsPacedOnlyWhenTheGameDrawsOrReadsInput)
{
    // Pure computation that pumps is not slowed.
    Clock::time_point start = Clock::now();
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(PumpMessages(), 0);
    EXPECT_LT(SecondsSince(start), 1.0);

    // A screen that reads input every pass runs about once per frame.
    start = Clock::now();
    for (int i = 0; i < 30; ++i) {
        GetMouseButtons();
        PumpMessages();
    }
    double polled = SecondsSince(start);
    EXPECT_GT(polled, 0.3);
    EXPECT_LT(polled, 1.5);

    // So does one that redraws the front screen every pass.
    SetDrawTarget(FrontScreen);
    start = Clock::now();
    for (int i = 0; i < 30; ++i) {
        ClearScreen();
        DrawTextAt(400, 400, "Now Loading", MakeColor(225, 225, 225), 1);
        PumpMessages();
    }
    double drawn = SecondsSince(start);
    EXPECT_GT(drawn, 0.3);
    EXPECT_LT(drawn, 1.5);

    // Flips keep the display's rate too, also with a pump in the same pass.
    SetDrawTarget(BackScreen);
    start = Clock::now();
    for (int i = 0; i < 30; ++i) {
        IsKeyDown(KeyEscape);
        PumpMessages();
        FlipScreen();
    }
    double flipped = SecondsSince(start);
    EXPECT_GT(flipped, 0.3);
    EXPECT_LT(flipped, 0.9);

    start = Clock::now();
    WaitMs(50);
    EXPECT_GE(SecondsSince(start), 0.045);
}

TEST_F(SdlPlatform, InputTimeAndRandomBasics)
{
    EXPECT_EQ(GetMouseButtons() & ~3, 0);
    EXPECT_EQ(IsKeyDown(KeyEscape), 0);
    EXPECT_EQ(IsKeyDown(KeySpace), 0);
    int x = -99, y = -99;
    GetMousePosition(&x, &y);
    EXPECT_NE(x, -99);
    long long now = CurrentTimeSeconds();
    EXPECT_GT(now, 1600000000LL);
    bool seen[6] = {};
    for (int i = 0; i < 2000; ++i) {
        int r = RandomUpTo(5);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 5);
        seen[r] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_EQ(RandomUpTo(0), 0);
}

TEST_F(SdlPlatform, AQuickTapIsSeenOnceAndDroppedWhenNotReadInTime)
{
    // Pressed and released between two reads: the game still sees it, in
    // every read until the next pump, and never again. Each pass reads the
    // input and pumps, as every screen loop does.
    auto pass = [] {
        GetMouseButtons();
        PumpMessages();
    };
    pass();
    SdlProbeQueueButton(MouseLeft, 1);
    SdlProbeQueueButton(MouseLeft, 0);
    SdlProbeQueueKey(KeyEscape, 1);
    SdlProbeQueueKey(KeyEscape, 0);
    pass();
    EXPECT_EQ(GetMouseButtons() & MouseLeft, MouseLeft);
    EXPECT_EQ(GetMouseButtons() & MouseLeft, MouseLeft);
    EXPECT_EQ(IsKeyDown(KeyEscape), 1);
    PumpMessages();
    EXPECT_EQ(GetMouseButtons() & MouseLeft, 0);
    EXPECT_EQ(IsKeyDown(KeyEscape), 0);

    // A tap nobody reads within 150 ms (made during a long wait) is dropped,
    // so it does not act on the next screen.
    SdlProbeQueueButton(MouseLeft, 1);
    SdlProbeQueueButton(MouseLeft, 0);
    SdlProbeQueueKey(KeySpace, 1);
    SdlProbeQueueKey(KeySpace, 0);
    WaitMs(20);  // reads the events
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(GetMouseButtons() & MouseLeft, 0);
    EXPECT_EQ(IsKeyDown(KeySpace), 0);
}

TEST_F(SdlPlatform, PressesAreKeptInOrderUntilTakenOrDropped)
{
    const int digits[] = {KeyDigit0 + 3, KeyDigit0 + 4, KeyDigit0 + 5};
    const int all[] = {KeyDigit0 + 3, KeyDigit0 + 4, KeyDigit0 + 5, KeyEscape, KeyLeftButton};
    PumpMessages();
    // 4 goes down before 3 is let go, 5 is tapped, all between two reads.
    SdlProbeQueueKey(KeyDigit0 + 3, 1);
    SdlProbeQueueKey(KeyDigit0 + 4, 1);
    SdlProbeQueueKey(KeyDigit0 + 3, 0);
    SdlProbeQueueKey(KeyDigit0 + 5, 1);
    SdlProbeQueueKey(KeyDigit0 + 5, 0);
    SdlProbeQueueKey(KeyEscape, 1);
    WaitMs(20);
    EXPECT_EQ(TakePress(digits, 3), KeyDigit0 + 3);
    EXPECT_EQ(TakePress(digits, 3), KeyDigit0 + 4);
    // Taken while still down: it reads as up from now on.
    EXPECT_EQ(IsKeyDown(KeyDigit0 + 4), 0);
    EXPECT_EQ(TakePress(digits, 3), KeyDigit0 + 5);
    EXPECT_EQ(TakePress(digits, 3), -1);
    // Escape was neither taken nor dropped: still there, and down.
    EXPECT_EQ(IsKeyDown(KeyEscape), 1);
    DropPresses(nullptr, 0);
    EXPECT_EQ(TakePress(all, 5), -1);
    // A click between two reads is kept like a key.
    SdlProbeQueueButton(MouseLeft, 1);
    SdlProbeQueueButton(MouseLeft, 0);
    WaitMs(20);
    EXPECT_EQ(TakePress(all, 5), KeyLeftButton);
    SdlProbeQueueKey(KeyEscape, 0);
    SdlProbeQueueKey(KeyDigit0 + 4, 0);
    WaitMs(20);
}

TEST_F(SdlPlatform, TheMouseMapsToGamePixelsInAResizedLetterboxedWindow)
{
    struct Case {
        int windowWidth, windowHeight;  // the picture is as large as fits, centred
        int pointerX, pointerY;
        int gameX, gameY;
    } cases[] = {
        {1280, 960, 0, 0, 0, 0},         // twice the size: no bars
        {1280, 960, 1279, 959, 639, 479},
        {1280, 960, 640, 480, 320, 240},
        {1280, 600, 240, 0, 0, 0},        // wide: bars left and right of an 800 x 600 picture
        {1280, 600, 1039, 599, 639, 479},
        {1280, 600, 640, 300, 320, 240},
        {1280, 600, 100, 300, -112, 240},  // on the left bar: outside the picture
        {640, 960, 0, 240, 0, 0},         // tall: bars above and below
        {640, 960, 639, 719, 639, 479},
        {640, 960, 320, 100, 320, -140},
    };
    for (const Case& c : cases) {
        SdlProbeResizeWindow(c.windowWidth, c.windowHeight);
        SdlProbeMovePointer(c.pointerX, c.pointerY);
        PumpMessages();
        int x = -999, y = -999;
        GetMousePosition(&x, &y);
        EXPECT_EQ(x, c.gameX) << c.windowWidth << "x" << c.windowHeight << " at " << c.pointerX << "," << c.pointerY;
        EXPECT_EQ(y, c.gameY) << c.windowWidth << "x" << c.windowHeight << " at " << c.pointerX << "," << c.pointerY;
    }
    SdlProbeResizeWindow(640, 480);
}

TEST(SdlPlatformLifetime, WithoutASoundDeviceEverythingIsSilentAndNothingWaits)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const char* before = getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(StartPlatform(), 0);
    char pattern[] = "/tmp/keldrum-silent-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string tone = std::string(pattern) + "/tone.wav";
    WriteWav(tone, 500);
    int sound = LoadSoundFile(tone.c_str());
    EXPECT_NE(IsLoading(sound), 1);
    EXPECT_EQ(LoadSoundFile((std::string(pattern) + "/missing.wav").c_str()), -1);
    EXPECT_EQ(LoadSoundFile(pattern), -1);  // a folder is no sound, even a silent one
    Clock::time_point start = Clock::now();
    PlaySoundHandle(sound, PlayAndWait, 1);
    PlaySoundHandle(sound, PlayLooped, 1);
    StopSound(sound);
    PlayMusicFile(tone.c_str(), PlayInBackground);
    EXPECT_LT(SecondsSince(start), 0.1);
    EndPlatform();
    std::remove(tone.c_str());
    rmdir(pattern);
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlPlatformLifetime, EndingWhileTheLoadersAreBusyDoesNotWaitForThem)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/keldrum-busy-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string big = dir + "/big.bmp";
    WriteBigBmp(big, 1200, 1200);
    WriteMidi(dir + "/long.mid", 240);  // two minutes of sound to render
    WriteFile(dir + "/tiny.png", TinyPng, sizeof TinyPng);
    const int batch = 12;
    auto requestBatch = [&] {
        SetAsyncLoading(1);
        std::vector<int> handles;
        for (int i = 0; i < batch; ++i) handles.push_back(LoadImageFile(big.c_str()));
        SetAsyncLoading(0);
        return handles;
    };

    // What ending and loading cost on this machine as it is loaded now.
    ASSERT_EQ(StartPlatform(), 0);
    Clock::time_point start = Clock::now();
    EndPlatform();
    const double idleEnd = SecondsSince(start);
    ASSERT_EQ(StartPlatform(), 0);
    start = Clock::now();
    for (int handle : requestBatch()) ASSERT_EQ(WaitForLoad(handle), 0);
    const double wholeBatch = SecondsSince(start);
    EndPlatform();

    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(StartPlatform(), 0);
        PrepareMusicFile((dir + "/long.mid").c_str());
        requestBatch();
        WaitMs(50);  // the loaders are at work
        start = Clock::now();
        EndPlatform();
        // The end waits for the files being decoded at most, never for the batch.
        EXPECT_LT(SecondsSince(start), idleEnd + wholeBatch / 4)
            << "an idle end takes " << idleEnd << " s, the whole batch " << wholeBatch << " s";
    }
    // And the platform starts again and loads as before.
    ASSERT_EQ(StartPlatform(), 0);
    SetAsyncLoading(1);
    int image = LoadImageFile((dir + "/tiny.png").c_str());
    SetAsyncLoading(0);
    EXPECT_EQ(WaitForLoad(image), 0);
    EndPlatform();
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(SdlPlatformLifetime, ClosingTheWindowDropsTheFilesNotYetBegun)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/keldrum-close-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string big = dir + "/big.bmp";
    WriteBigBmp(big, 1500, 1500);
    ASSERT_EQ(StartPlatform(), 0);
    SetAsyncLoading(1);
    std::vector<int> handles;
    for (int i = 0; i < 20; ++i) handles.push_back(LoadImageFile(big.c_str()));
    SetAsyncLoading(0);
    ASSERT_TRUE(CloseTheWindow());
    int stillLoading = 0;
    for (int handle : handles) stillLoading += IsLoading(handle) == 1;
    EXPECT_LE(stillLoading, 2) << "only the files the two loaders had begun may go on";
    for (int handle : handles) EXPECT_NE(WaitForLoad(handle), 1);
    EndPlatform();
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(SdlPlatformLifetime, CuttingLoadsShortPrintsNothing)
{
    // Closing the window or ending the platform at any moment of a batch:
    // no decoder may see a file cut short and complain about it.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/keldrum-cut-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string noise = dir + "/noise.png";
    const std::vector<unsigned char> png = NoisePng(800, 600);
    WriteFile(noise, png.data(), png.size());
    int started = 0;
    const std::string printed = StderrOf([&] {
        for (int round = 0; round < 8; ++round) {
            if (StartPlatform() != 0) return;
            ++started;
            SetAsyncLoading(1);
            for (int i = 0; i < 24; ++i) LoadImageFile(noise.c_str());
            SetAsyncLoading(0);
            WaitMs(3 + 7 * round);
            if (round % 2 == 0) CloseTheWindow();
            EndPlatform();
        }
    });
    EXPECT_EQ(started, 8);
    EXPECT_EQ(printed, "");
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(SdlPlatformLifetime, EndIsSafeTwiceAndPumpsThenReportClosed)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(StartPlatform(), 0);
    EXPECT_EQ(PumpMessages(), 0);
    EndPlatform();
    EndPlatform();
    EXPECT_EQ(PumpMessages(), -1);
    DrawImage(0, 0, 0, 0);
    DrawTextAt(0, 0, "after the end", 0, 0);
    PlaySoundHandle(0, PlayAndWait, 1);
    WaitMs(10);
    // And the platform starts again.
    ASSERT_EQ(StartPlatform(), 0);
    EXPECT_EQ(PumpMessages(), 0);
    EndPlatform();
}

TEST_F(SdlPlatform, LongMusicStreamsLoopsWithoutAGapAndStops)
{
    const std::string music = dir + "/music.wav";
    const int frames = 66 * RampPeriod;  // 1.5 s, 264 KB: held compressed and streamed
    WriteRampWav(music, frames);
    SetAsyncLoading(1);
    int looped = LoadSoundFile(music.c_str());
    SetAsyncLoading(0);
    ASSERT_EQ(WaitForLoad(looped), 0);

    PlaySoundHandle(looped, PlayLooped, 1);
    EXPECT_TRUE(SdlStreamPlaying());
    SdlStartMixCapture();
    WaitMs(2200);
    std::vector<short> mix = SdlStopMixCapture();

    // Every frame follows the one before it on the ramp, across the seam.
    size_t start = 0;
    while (start + 1 < mix.size() && mix[start] == 0) start += 2;
    size_t checked = 0;
    for (size_t i = start + 2; i + 1 < mix.size(); i += 2, ++checked) {
        int before = mix[i - 2], now = mix[i];
        ASSERT_EQ(mix[i + 1], now) << "frame " << i / 2;
        bool next = now == before + RampStep || (before == RampHigh && now == RampLow);
        ASSERT_TRUE(next) << "frame " << i / 2 << ": " << before << " then " << now;
    }
    EXPECT_GT(checked, static_cast<size_t>(frames) + 2 * RampPeriod);  // the seam was heard

    // Stopped while it streams: nothing plays, and a replay starts it over.
    StopSound(looped);
    EXPECT_FALSE(SdlStreamPlaying());
    EXPECT_EQ(SdlChannelsPlaying(), 0);
    SdlStartMixCapture();
    WaitMs(150);
    for (short sample : SdlStopMixCapture()) ASSERT_EQ(sample, 0);

    // Played to its end, a streamed piece is waited for like any sound.
    Clock::time_point start2 = Clock::now();
    PlaySoundHandle(looped, PlayAndWait, 1);
    double took = SecondsSince(start2);
    EXPECT_GT(took, 1.4);
    EXPECT_LT(took, 4.0);
    EXPECT_FALSE(SdlStreamPlaying());
}

TEST_F(SdlPlatform, AJinglePlaysOnUnderTheMusicAndTwiceWhenPlayedTwice)
{
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont";
    const std::string music = dir + "/music.wav";
    const std::string jingle = dir + "/jingle.mid";
    WriteRampWav(music, 66 * RampPeriod);
    WriteMidi(jingle, 1);  // half a second
    PrepareMusicFile(jingle.c_str());
    int scene = LoadSoundFile(music.c_str());
    ASSERT_GE(scene, 0);

    // The result screen's jingle, then the scene music over it: both play.
    PlayMusicFile(jingle.c_str(), PlayInBackground);
    EXPECT_EQ(SdlChannelsPlaying(), 1);
    PlaySoundHandle(scene, PlayLooped, 1);
    EXPECT_TRUE(SdlStreamPlaying());
    EXPECT_EQ(SdlChannelsPlaying(), 1);
    StopSound(scene);
    EXPECT_FALSE(SdlStreamPlaying());

    // Waited for to its end, then played again: it plays again, once.
    Clock::time_point start = Clock::now();
    PlayMusicFile(jingle.c_str(), PlayAndWait);
    EXPECT_GT(SecondsSince(start), 0.45);
    EXPECT_EQ(SdlChannelsPlaying(), 0);
    PlayMusicFile(jingle.c_str(), PlayInBackground);
    EXPECT_EQ(SdlChannelsPlaying(), 1);
    PlayMusicFile(jingle.c_str(), PlayInBackground);
    EXPECT_EQ(SdlChannelsPlaying(), 1);

    // A missing file plays nothing and waits for nothing.
    start = Clock::now();
    PlayMusicFile(missing.c_str(), PlayAndWait);
    PlayMusicFile(garbage.c_str(), PlayAndWait);
    EXPECT_LT(SecondsSince(start), 0.5);
    EXPECT_EQ(SdlChannelsPlaying(), 0);
}

// The renderings kept in a cache folder: file name -> inode.
std::vector<std::pair<std::string, ino_t>> CachedJingles(const std::string& folder)
{
    std::vector<std::pair<std::string, ino_t>> found;
    DIR* listing = opendir(folder.c_str());
    if (!listing) return found;
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        struct stat info;
        if (name.rfind("jingle-", 0) == 0 && stat((folder + "/" + name).c_str(), &info) == 0)
            found.emplace_back(name, info.st_ino);
    }
    closedir(listing);
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(SdlPlatform, JinglesAreRenderedOnceIntoTheCacheFolderAndAgainWhenTheirFileChanges)
{
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont";
    const std::string jingle = dir + "/jingle.mid";
    const std::string folder = dir + "/cache/keldrum";
    // Plays it to its end (after the loaders rendered it, or found it) and
    // gives how long that took.
    auto playThrough = [&jingle] {
        PrepareMusicFile(jingle.c_str());
        Clock::time_point start = Clock::now();
        PlayMusicFile(jingle.c_str(), PlayAndWait);
        return SecondsSince(start);
    };
    auto restart = [] {
        EndPlatform();
        ASSERT_EQ(StartPlatform(), 0);
    };

    WriteMidi(jingle, 1);  // half a second
    EXPECT_GT(playThrough(), 0.45);
    const auto first = CachedJingles(folder);
    ASSERT_EQ(first.size(), 1u);

    // A later run plays the kept rendering: the file is the very same.
    restart();
    EXPECT_GT(playThrough(), 0.45);
    EXPECT_EQ(CachedJingles(folder), first);

    // The MIDI file changed: rendered again, and the new length is heard.
    WriteMidi(jingle, 3);  // a second and a half
    restart();
    EXPECT_GT(playThrough(), 1.4);
    EXPECT_EQ(CachedJingles(folder).size(), 2u);

    // A damaged rendering (cut short) is rendered again, not played cut short.
    for (const auto& entry : CachedJingles(folder)) {
        const std::string path = folder + "/" + entry.first;
        ASSERT_EQ(truncate(path.c_str(), 100), 0);
    }
    restart();
    EXPECT_GT(playThrough(), 1.4);
    PlayMusicFile(jingle.c_str(), PlayInBackground);
    EXPECT_EQ(SdlChannelsPlaying(), 1);
}

TEST_F(SdlPlatform, JinglesPlayWhereTheCacheFolderCannotBeWritten)
{
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont";
    const std::string jingle = dir + "/jingle.mid";
    WriteMidi(jingle, 1);
    // A file where the cache folder would be: no folder can be made there,
    // whoever runs the test.
    const std::string blocked = dir + "/not-a-folder";
    WriteFile(blocked, "x", 1);
    for (const std::string& cache : {blocked, blocked + "/deeper"}) {
        SCOPED_TRACE(cache);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        EndPlatform();
        ASSERT_EQ(StartPlatform(), 0);
        PrepareMusicFile(jingle.c_str());
        Clock::time_point start = Clock::now();
        PlayMusicFile(jingle.c_str(), PlayAndWait);
        EXPECT_GT(SecondsSince(start), 0.45);
        PlayMusicFile(jingle.c_str(), PlayInBackground);
        EXPECT_EQ(SdlChannelsPlaying(), 1);
    }
    // No HOME and no XDG_CACHE_HOME: nowhere to keep it, and it still plays.
    const char* home = getenv("HOME");
    const std::string savedHome = home ? home : "";
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    EndPlatform();
    ASSERT_EQ(StartPlatform(), 0);
    Clock::time_point start = Clock::now();
    PlayMusicFile(jingle.c_str(), PlayAndWait);
    EXPECT_GT(SecondsSince(start), 0.45);
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(SdlPlatform, DeferredPicturesAreDrawnOnceDecodedWhetherAskedAheadOrNot)
{
    std::string big = dir + "/big.bmp";
    WriteBigBmp(big, 1000, 1000);
    SetAsyncLoading(1);
    SetDeferredDecoding(1);
    int asked = LoadImageFile(good.c_str());
    int notAsked = LoadImageFile(good.c_str());
    int late = LoadImageFile(big.c_str());
    int broken = LoadImageFile(garbage.c_str());
    int gone = LoadImageFile(missing.c_str());
    SetDeferredDecoding(0);
    SetAsyncLoading(0);
    EXPECT_EQ(WaitForLoad(asked), 0);
    EXPECT_EQ(WaitForLoad(notAsked), 0);
    EXPECT_EQ(WaitForLoad(late), 0);
    EXPECT_EQ(WaitForLoad(broken), -1);
    EXPECT_EQ(WaitForLoad(gone), -1);

    // Handed to the loaders, the big one is most likely still decoding at
    // its draw: the draw waits for it rather than drawing nothing.
    int handed[] = {asked, late, broken};
    PrepareImages(handed, 3);
    SetDrawTarget(BackScreen);
    ClearScreen();
    DrawImage(0, 0, late, 0);
    DrawImage(10, 10, asked, 1);
    DrawImage(20, 10, notAsked, 0);
    EXPECT_EQ(SdlProbePixel(BackScreen, 300, 300), 0x808080u);
    EXPECT_EQ(SdlProbePixel(BackScreen, 10, 10), 0x808080u);  // see-through pixel
    EXPECT_EQ(SdlProbePixel(BackScreen, 11, 10), 0xFF0000u);
    EXPECT_EQ(SdlProbePixel(BackScreen, 20, 10), 0x00FF00u);  // drawn opaque
    int width = 0, height = 0;
    EXPECT_EQ(GetImageSize(notAsked, &width, &height), 0);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(IsLoading(asked), 0);

    // Drawn opaque at part opacity, a see-through picture's hidden colour shows.
    ClearScreen();
    SetBlendMode(BlendAlpha, 128);
    DrawImage(30, 10, notAsked, 0);
    SetBlendMode(BlendNone, 0);
    EXPECT_NEAR(static_cast<int>((SdlProbePixel(BackScreen, 30, 10) >> 8) & 0xFF), 128, 3);
    SetDrawTarget(FrontScreen);
}

TEST_F(SdlPlatform, ReleasedPicturesDrawAsBeforeAndOnesThatCannotBeReadBackAreKept)
{
    const std::string copy = dir + "/copy.png";
    WriteFile(copy, TinyPng, sizeof TinyPng);
    SetAsyncLoading(1);
    int waiting = LoadImageFile(good.c_str());
    SetAsyncLoading(0);
    ASSERT_EQ(WaitForLoad(waiting), 0);
    int atOnce = LoadImageFile(good.c_str());
    int fileGoes = LoadImageFile(copy.c_str());
    ASSERT_GE(atOnce, 0);
    ASSERT_GE(fileGoes, 0);
    auto drawAll = [&] {
        SetDrawTarget(BackScreen);
        ClearScreen();
        DrawImage(10, 10, waiting, 1);
        DrawImage(20, 10, atOnce, 0);
        DrawImage(30, 10, fileGoes, 1);
        EXPECT_EQ(SdlProbePixel(BackScreen, 10, 10), 0u);  // see-through pixel
        EXPECT_EQ(SdlProbePixel(BackScreen, 11, 10), 0xFF0000u);
        EXPECT_EQ(SdlProbePixel(BackScreen, 20, 10), 0x00FF00u);  // drawn opaque
        EXPECT_EQ(SdlProbePixel(BackScreen, 31, 11), 0xFF0000u);
        SetDrawTarget(FrontScreen);
    };
    drawAll();
    unlink(copy.c_str());
    int all[] = {waiting, atOnce, fileGoes, -1, 999};
    for (int round = 0; round < 2; ++round) {  // released twice, handed to the loaders or not
        ReleaseImages(all, 5);
        if (round == 1) PrepareImages(all, 3);
        for (int handle : {waiting, atOnce, fileGoes}) EXPECT_EQ(IsLoading(handle), 0);
        drawAll();
        int width = 0, height = 0;
        EXPECT_EQ(GetImageSize(atOnce, &width, &height), 0);
        EXPECT_EQ(width, 4);
    }
}

TEST_F(SdlPlatform, StillScreensSleepUntilInputAndWakeAtOnce)
{
    int image = LoadImageFile(good.c_str());
    // One pass of a waiting screen, on the front screen or through flips.
    auto frontPass = [image] {
        ClearScreen();
        DrawImage(10, 10, image, 1);
        bool clicked = (GetMouseButtons() & MouseLeft) != 0;
        PumpMessages();
        return clicked;
    };
    auto flipPass = [image] {
        ClearScreen();
        DrawImage(10, 10, image, 1);
        bool clicked = (GetMouseButtons() & MouseLeft) != 0;
        FlipScreen();
        PumpMessages();
        return clicked;
    };
    struct Case {
        const char* name;
        int target;
        std::function<bool()> pass;
    } cases[] = {{"front", FrontScreen, frontPass}, {"flip", BackScreen, flipPass}};
    for (const Case& c : cases) {
        // Moving pictures first, at the display's rate.
        SetDrawTarget(c.target);
        for (int i = 0; i < 5; ++i) {
            ClearScreen();
            DrawImage(10 + i, 10, image, 1);
            if (c.target == BackScreen) FlipScreen();
            PumpMessages();
        }
        Clock::time_point start = Clock::now();
        int passes = 0;
        while (SecondsSince(start) < 2.5) {
            c.pass();
            ++passes;
        }
        // About 60 passes in the first second, then very few.
        EXPECT_LT(passes, 90) << c.name;
        EXPECT_GT(passes, 20) << c.name;

        // A click wakes it at once.
        std::atomic<bool> sent{false};
        Clock::time_point clickAt;
        std::thread clicker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            clickAt = Clock::now();
            sent = true;
            SdlInjectClick();
        });
        bool seen = false;
        Clock::time_point deadline = Clock::now() + std::chrono::seconds(3);
        while (!seen && Clock::now() < deadline) seen = c.pass() && sent;
        Clock::time_point seenAt = Clock::now();
        clicker.join();
        ASSERT_TRUE(seen) << c.name;
        EXPECT_LT(std::chrono::duration<double>(seenAt - clickAt).count(), 0.1) << c.name;
        SetDrawTarget(FrontScreen);
    }
}

}  // namespace

TEST_F(SdlPlatform, ScreensSaveAsPicturesAndTextMeasuresAsDrawn)
{
    int image = LoadImageFile(good.c_str());
    ASSERT_GE(image, 0);
    SetDrawTarget(BackScreen);
    ClearScreen();
    DrawImage(20, 10, image, 0);
    const std::string shot = dir + "/shot.png";
    ASSERT_EQ(SdlSaveScreen(BackScreen, shot.c_str()), 0);
    int saved = LoadImageFile(shot.c_str());
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(saved, &w, &h), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    ClearScreen();
    DrawImage(0, 0, saved, 0);
    EXPECT_EQ(SdlProbePixel(BackScreen, 20, 10), 0x00FF00u);
    EXPECT_EQ(SdlSaveScreen(BackScreen, (dir + "/no-such-folder/shot.png").c_str()), -1);

    int one = SdlTextWidth("あ", -1);
    EXPECT_GT(one, 8);
    EXPECT_EQ(SdlTextWidth("ああ", -1), 2 * one);
    EXPECT_EQ(SdlTextWidth("あ", 12345), -1);
    SetDrawTarget(FrontScreen);
}

namespace {
int g_choicesTold = 0;
void CountChoice() { ++g_choicesTold; }
}  // namespace

// Keys reach the game as quick taps too, on the main row and the keypad; the
// window and sound keys are the platform's own and never game input.
TEST_F(SdlPlatform, KeysTapsAndTheWindowAndSoundKeys)
{
    struct Tap {
        const char* name;
        int withAlt;
        int key;  // the key that reads as down once, or 0 for none
    } taps[] = {
        {"3", 0, KeyDigit0 + 3},
        {"Keypad 7", 0, KeyDigit0 + 7},
        {"H", 0, KeyH},
        {"Backspace", 0, KeyBackspace},
        {"Keypad Enter", 0, KeyReturn},
        {"Return", 1, 0},  // Alt+Enter is not Enter
        {"F11", 0, 0},
        {"M", 0, 0},
    };
    const int watched[] = {KeyDigit0 + 3, KeyDigit0 + 7, KeyH, KeyBackspace, KeyReturn, KeyEscape, KeySpace};
    SetChoiceListener(CountChoice);
    g_choicesTold = 0;
    int fullscreen = IsFullscreen();
    for (const Tap& t : taps) {
        SdlProbeKeyTap(t.name, t.withAlt);
        WaitMs(5);  // the events are read
        for (int key : watched) EXPECT_EQ(key == t.key ? 1 : 0, IsKeyDown(key)) << t.name << " / key " << key;
        PumpMessages();
        if (t.key) {
            EXPECT_EQ(0, IsKeyDown(t.key)) << t.name << ": read once, then let go";
        }
    }
    // Alt+Enter and F11 switched full screen on and off again; M muted.
    EXPECT_EQ(fullscreen, IsFullscreen());
    EXPECT_EQ(1, IsMuted());
    EXPECT_EQ(3, g_choicesTold);
    SdlProbeKeyTap("F11", 0);
    SdlProbeKeyTap("M", 0);
    WaitMs(5);
    EXPECT_EQ(1 - fullscreen, IsFullscreen());
    EXPECT_EQ(0, IsMuted());
    EXPECT_EQ(5, g_choicesTold);
    SetChoiceListener(nullptr);
    SetWindowedMode(1);
}
