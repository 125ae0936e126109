// SDL implementation of platform.h: the MIDI jingles (PlayMusicFile), played
// as renderings of their MIDI files made ahead.
//
// The build renders the game's own MIDI files (tools/render_jingles) into
// files the game finds by itself: beside the MIDI file in an installed game
// and in the Windows folder (media/win.mid -> media/win.pcm), and in
// jingles/ beside the program in a build folder, whose programs play the
// repository's media. A rendering's header names the MIDI file it was made
// from (a hash of its bytes, and their number), so a MIDI file that differs
// from the one rendered (a player's own, or a changed file) never plays as
// the old sound: it is rendered here, on the loader thread, when first
// needed (platform_sdl_fluidsynth.cpp), and kept in the user's cache folder
// ($XDG_CACHE_HOME/keldrum, else ~/.cache/keldrum) under a name made from
// its contents and the SoundFont, where a later run finds it. Where the
// cache cannot be written, the rendering is kept in memory instead and
// plays all the same. Windows has no renderer: there a MIDI file without
// its rendering plays silent.
//
// A rendering on disk is read when its jingle plays and let go when another
// replaces it (platform_sdl_sound.cpp); its samples are converted to the
// mixer's format then, whatever the sound device gave.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform_sdl_fluidsynth.h"
#include "platform/platform_sdl_state.h"

namespace {

const char Magic[8] = {'K', 'L', 'D', 'J', 'N', 'G', 'L', '2'};

// In place of an SDL audio format: the samples are a compressed sound file
// that the mixer decodes (the web folder's renderings, tools/web/compress_jingles.py).
const Uint16 CodedSamples = 0x4b43;

// A rendering's file: this header, then its samples.
struct RenderingHeader {
    char magic[8];
    Uint64 midiHash;  // of the bytes of the MIDI file it was rendered from
    Uint32 midiBytes;
    Uint32 rate;
    Uint16 format;  // SDL's audio format of the samples
    Uint16 channels;
    Uint32 bytes;  // of samples
};
static_assert(sizeof(RenderingHeader) == 32, "the header is written as it lies in memory");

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

// A rendering's file opened at its samples, its header read and checked
// against the file's size; null when it is not a whole rendering.
SDL_RWops* OpenRendering(const std::string& file, RenderingHeader* header)
{
    SDL_RWops* rw = SdlOpenMediaFile(file.c_str());  // regular files only, never blocks
    if (!rw) return nullptr;
    bool whole = SDL_RWread(rw, header, sizeof *header, 1) == 1 && std::memcmp(header->magic, Magic, sizeof Magic) == 0;
    const bool coded = whole && header->format == CodedSamples;
    // (A compressed rendering is held to what its 16-bit samples would take.)
    const Uint64 frame = !whole ? 0 : static_cast<Uint64>(coded ? 2 : SDL_AUDIO_BITSIZE(header->format) / 8) * header->channels;
    whole = frame > 0 && header->channels <= 8 && header->rate >= 8000 && header->rate <= 384000 && header->bytes > 0 &&
            (coded || header->bytes % frame == 0) && header->bytes <= frame * header->rate * SdlMaxJingleSeconds &&
            SDL_RWsize(rw) == static_cast<Sint64>(sizeof *header + header->bytes);
    if (whole) return rw;
    SDL_RWclose(rw);
    return nullptr;
}

// True when the file is a whole rendering of these MIDI bytes.
bool RenderingOf(const std::string& file, Uint64 midiHash, size_t midiBytes)
{
    RenderingHeader header;
    SDL_RWops* rw = OpenRendering(file, &header);
    if (!rw) return false;
    SDL_RWclose(rw);
    return header.midiHash == midiHash && header.midiBytes == midiBytes;
}

// The samples that follow the header, read and converted to the mixer's
// format, as a chunk; null when they cannot be.
Mix_Chunk* ReadChunk(SDL_RWops* rw, const RenderingHeader& header)
{
    if (header.format == CodedSamples) {
        Uint8* coded = static_cast<Uint8*>(SDL_malloc(header.bytes));
        SDL_RWops* file = coded && SDL_RWread(rw, coded, 1, header.bytes) == header.bytes
                              ? SDL_RWFromConstMem(coded, static_cast<int>(header.bytes))
                              : nullptr;
        Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
#ifdef __EMSCRIPTEN__
        SdlWebTrimCodingGap(chunk, coded, header.bytes);
#endif
        SDL_free(coded);
        return chunk;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    SDL_AudioCVT convert;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 ||
        SDL_BuildAudioCVT(&convert, header.format, static_cast<Uint8>(header.channels), static_cast<int>(header.rate),
                          format, static_cast<Uint8>(channels), rate) < 0)
        return nullptr;
    const Uint64 room = static_cast<Uint64>(header.bytes) * static_cast<Uint64>(std::max(convert.len_mult, 1));
    Uint8* samples = room <= INT_MAX ? static_cast<Uint8*>(SDL_malloc(room)) : nullptr;
    if (!samples || SDL_RWread(rw, samples, 1, header.bytes) != header.bytes) {
        SDL_free(samples);
        return nullptr;
    }
    convert.buf = samples;
    convert.len = static_cast<int>(header.bytes);
    Mix_Chunk* chunk = nullptr;
    if (!convert.needed || SDL_ConvertAudio(&convert) == 0)
        chunk = Mix_QuickLoad_RAW(samples, static_cast<Uint32>(convert.needed ? convert.len_cvt : convert.len));
    if (!chunk) {
        SDL_free(samples);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    return chunk;
}

// Where the build puts the rendering of a MIDI file: beside it, and in
// jingles/ beside the program.
std::vector<std::string> ShippedPlaces(const std::string& midiPath)
{
    const size_t slash = midiPath.find_last_of("/\\");
    const size_t dot = midiPath.rfind('.');
    const bool suffix = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = suffix ? midiPath.substr(0, dot) : midiPath;
    std::vector<std::string> places = {stem + ".pcm"};
    if (char* program = SDL_GetBasePath()) {
        places.push_back(std::string(program) + "jingles/" + stem.substr(slash == std::string::npos ? 0 : slash + 1) +
                         ".pcm");
        SDL_free(program);
    }
    return places;
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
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

bool WriteAll(int fd, const void* data, size_t length)
{
    const Uint8* bytes = static_cast<const Uint8*>(data);
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// Writes a rendering under a temporary name beside its place and renames it
// into place once whole, so no reader ever sees half a file. False, with
// nothing left behind, when any of it fails.
bool WriteRendering(const std::string& file, const RenderingHeader& header, const std::vector<Sint16>& samples)
{
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash);
    std::string temporary = folder + "/." + file.substr(slash + 1) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // Readable by all, as its MIDI file is (a temporary file is the owner's
    // alone): the build's renderings are played by whoever runs the game.
    bool whole =
        fchmod(fd, 0644) == 0 && WriteAll(fd, &header, sizeof header) && WriteAll(fd, samples.data(), header.bytes);
    whole = close(fd) == 0 && whole;
    if (whole && std::rename(temporary.c_str(), file.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

// The MIDI file rendered here at the rate, with the header that names it.
bool Render(const Uint8* midi, size_t size, int rate, RenderingHeader* header, std::vector<Sint16>* samples)
{
    if (!SdlSynthesizeMidi(midi, size, rate, samples)) return false;
    std::memcpy(header->magic, Magic, sizeof Magic);
    header->midiHash = Fnv(midi, size);
    header->midiBytes = static_cast<Uint32>(size);
    header->rate = static_cast<Uint32>(rate);
    header->format = AUDIO_S16SYS;
    header->channels = 2;
    header->bytes = static_cast<Uint32>(samples->size() * sizeof(Sint16));
    return true;
}

// A MIDI file that no shipped rendering fits: found in the cache folder,
// else rendered at the mixer's rate and kept there, or in memory where the
// folder cannot be written.
void RenderHere(const Uint8* midi, size_t size, Uint64 hash, SdlSoundFile* file)
{
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return;
    const std::string folder = CacheFolder();
    const std::string stamp = SdlSynthesizerStamp();
    char name[48];
    std::snprintf(name, sizeof name, "jingle-%016llx.pcm",
                  static_cast<unsigned long long>(Fnv(stamp.data(), stamp.size(), hash)));
    const std::string cached = folder.empty() ? std::string() : folder + "/" + name;
    if (!cached.empty() && RenderingOf(cached, hash, size)) {
        file->renderedFile = cached;  // a damaged one is rendered again
        return;
    }
    RenderingHeader header;
    std::vector<Sint16> samples;
    if (!Render(midi, size, rate, &header, &samples)) return;
    if (!cached.empty() && MakeFolder(folder) && WriteRendering(cached, header, samples)) {
        file->renderedFile = cached;
        return;
    }
    if (SDL_RWops* rw = SDL_RWFromConstMem(samples.data(), static_cast<int>(header.bytes))) {
        file->chunk = ReadChunk(rw, header);
        SDL_RWclose(rw);
    }
}
#endif  // neither Windows nor the browser

}  // namespace

SdlSoundFile SdlRenderJingle(const std::string& path)
{
    SdlSoundFile file;
    size_t size = 0;
    Uint8* midi = SdlReadWholeFile(path, &size);  // regular files only: no folder or FIFO reaches FluidSynth
    if (!midi) return file;
    const Uint64 hash = Fnv(midi, size);
    for (const std::string& place : ShippedPlaces(path)) {
        if (!RenderingOf(place, hash, size)) continue;
        file.renderedFile = place;
        break;
    }
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    if (file.renderedFile.empty()) RenderHere(midi, size, hash, &file);
#endif
    SDL_free(midi);
    return file;
}

Mix_Chunk* SdlLoadRenderedJingle(const std::string& renderedFile)
{
    RenderingHeader header;
    SDL_RWops* rw = OpenRendering(renderedFile, &header);
    if (!rw) return nullptr;
    Mix_Chunk* chunk = ReadChunk(rw, header);
    SDL_RWclose(rw);
    return chunk;
}

Mix_Chunk* SdlJingleSamples(const std::string& path)
{
    SdlSoundFile file = SdlRenderJingle(path);
    return file.chunk ? file.chunk : SdlLoadRenderedJingle(file.renderedFile);
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
bool SdlWriteJingleRendering(const std::string& midiPath, int rate, const std::string& renderedFile)
{
    size_t size = 0;
    Uint8* midi = SdlReadWholeFile(midiPath, &size);
    if (!midi) return false;
    RenderingHeader header;
    std::vector<Sint16> samples;
    const bool made = Render(midi, size, rate, &header, &samples) && WriteRendering(renderedFile, header, samples);
    SDL_free(midi);
    return made;
}
#endif
