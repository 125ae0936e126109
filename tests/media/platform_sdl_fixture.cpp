// What the SDL platform's tests share (platform_sdl_fixture.h).
#include "platform_sdl_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform_sdl_probe.h"
#include "scratch_home.h"

// A 4 x 3 RGBA picture: red everywhere but a fully see-through green pixel
// at (0, 0).
const unsigned char TinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb4, 0xf4, 0xae, 0xc6, 0x00, 0x00, 0x00, 0x13, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0xf8, 0xcf, 0x00, 0x46, 0x30, 0x8c, 0xc2, 0xc1, 0x2a, 0x00, 0x00, 0x32,
    0x1d, 0x16, 0xea, 0x3f, 0xad, 0xba, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
const size_t TinyPngSize = sizeof TinyPng;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void WriteFile(const std::string& path, const void* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// A 16-bit PCM WAV file of the given rate and channels; the samples are
// interleaved.
void WriteWav(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples) {
    std::vector<unsigned char> bytes;
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&bytes](uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&bytes](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    const uint32_t data = static_cast<uint32_t>(samples.size()) * 2;
    tag("RIFF");
    put32(36 + data);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate * channels * 2));
    put16(static_cast<uint16_t>(channels * 2));
    put16(16);
    tag("data");
    put32(data);
    for (int16_t v : samples) put16(static_cast<uint16_t>(v));
    WriteFile(path, bytes.data(), bytes.size());
}

void WriteToneWav(const std::string& path, int milliseconds) {
    const int rate = 22050;
    const uint32_t count = rate * milliseconds / 1000;
    std::vector<int16_t> samples(count);
    for (uint32_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>((i / 25) % 2 ? 800 : -800);
    WriteWav(path, rate, 1, samples);
}

void WriteRampWav(const std::string& path, int frames) {
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const int16_t v = static_cast<int16_t>(RampLow + RampStep * (i % RampPeriod));
        samples.push_back(v);
        samples.push_back(v);
    }
    WriteWav(path, 44100, 2, samples);
}

// A one-track MIDI file: one note held for the given number of quarter
// notes (half a second each at the default tempo).
void WriteMidi(const std::string& path, int quarters) {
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

bool HaveSoundFont() { return access("/usr/share/sounds/sf2/TimGM6mb.sf2", R_OK) == 0 || getenv("SDL_SOUNDFONTS"); }

// A plain grey 24-bit BMP, large enough to take the loaders a while.
void WriteBigBmp(const std::string& path, int width, int height) {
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

namespace {

uint32_t Crc32(const unsigned char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

}  // namespace

// A PNG of a few dozen bytes whose header declares the given size: a valid
// signature and IHDR chunk, one empty IDAT chunk, IEND.
namespace {

// A PNG of the given size and colour type around an IDAT chunk's data.
std::vector<unsigned char> PngAround(uint32_t width, uint32_t height, unsigned char colourType,
                                     const std::vector<unsigned char>& idat) {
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
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return bytes;
}

}  // namespace

std::vector<unsigned char> PngDeclaring(uint32_t width, uint32_t height) {
    return PngAround(width, height, 6, {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});  // 8-bit RGBA
}

std::vector<unsigned char> SolidRgbPng(int width, int height, uint32_t rgb) {
    // Rows of filter byte 0 and the colour, in stored (uncompressed) blocks.
    std::vector<unsigned char> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x)
            raw.insert(raw.end(), {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                   static_cast<unsigned char>(rgb)});
    }
    std::vector<unsigned char> idat = {0x78, 0x01};
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        idat.push_back(at + n == raw.size() ? 1 : 0);
        idat.insert(idat.end(), {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                 static_cast<unsigned char>(~n), static_cast<unsigned char>(~n >> 8)});
        idat.insert(idat.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    }
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = (b << 16) | a;
    for (int i = 3; i >= 0; --i) idat.push_back(static_cast<unsigned char>(adler >> (8 * i)));
    return PngAround(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 2, idat);
}

// A JPEG's markers up to a baseline frame header declaring the given size.
std::vector<unsigned char> JpegDeclaring(int width, int height) {
    // Written as one list: GCC 12 warns falsely on inserting a list into a vector.
    return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
            0xFF, 0xC0, 0x00, 0x11, 0x08, static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height),
            static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width), 0x03, 1, 0x22, 0, 2, 0x11, 1, 3,
            0x11, 1, 0xFF, 0xD9};
}

// A PNG of random RGB pixels, stored without compression: a few megabytes
// of picture data that takes the decoder a while.
std::vector<unsigned char> NoisePng(int width, int height) {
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
std::string StderrOf(const std::function<void()>& code) {
    std::fflush(stderr);
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/keldrum-stderr-XXXXXX";
    const int file = mkstemp(path.data());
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
    unlink(path.c_str());
    return text;
}

// Polls like a loading screen until the handle is no longer loading.
int WaitForLoad(int handle) {
    Clock::time_point start = Clock::now();
    while (IsLoading(handle) == 1 && SecondsSince(start) < 10) PumpMessages();
    return IsLoading(handle);
}

// Closes the window as its close button does; true once the platform has
// seen it.
bool CloseTheWindow() {
    SdlProbeCloseWindow();
    Clock::time_point start = Clock::now();
    while (PumpMessages() == 0 && SecondsSince(start) < 10) {}
    return PumpMessages() == -1;
}

bool Lit(Colour c) { return c != 0; }

void SdlPlatform::SetUp() {
    dir = MakeTempFolder("platform");
    ASSERT_NE(dir, "");
    good = dir + "/tiny.png";
    garbage = dir + "/garbage.png";
    missing = dir + "/missing.png";
    WriteFile(good, TinyPng, sizeof TinyPng);
    const char junk[] = "this is not a picture at all, only words";
    WriteFile(garbage, junk, sizeof junk);
    // Headless by default, with a sound device that plays in real time.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Rendered jingles go to a cache folder in the test's own (the scratch
    // home gives the variable back after the test).
    setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
    SetWindowedMode(1);
    ASSERT_EQ(StartPlatform(), 0);
    SetWindowTitle("Keldrum");
}

void SdlPlatform::TearDown() {
    EndPlatform();
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}
