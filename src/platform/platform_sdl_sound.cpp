// SDL implementation of platform.h: sound effects and music through
// SDL_mixer. MIDI music plays through SDL_mixer's synthesizer with a General
// MIDI SoundFont. Without a sound device everything is silent and nothing
// waits.
#include <cstdio>
#include <cstdlib>

#include "platform/platform_sdl_state.h"

namespace {

enum { MixerChannels = 32 };
const char* const DefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

Mix_Music* g_music = nullptr;

bool FileExists(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

Mix_Chunk* ChunkOf(int sound)
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    SdlResource* res = SdlReadyResource(sound, ResourceSound);
    return res ? res->chunk : nullptr;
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

// Sleeps in short steps, keeping the window alive, while the sound plays.
void WaitWhilePlaying(int channel, Mix_Chunk* chunk)
{
    while (!g_video.closed && ChannelPlays(channel, chunk))
        SdlWaitUntil(SdlClock::now() + std::chrono::milliseconds(10), false);
}

void FreeMusic()
{
    if (!g_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(g_music);
    g_music = nullptr;
}

}  // namespace

void SdlOpenAudio()
{
    g_res.audioOpen = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_MID);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(MixerChannels);
    const char* fromEnvironment = std::getenv("SDL_SOUNDFONTS");
    if ((!fromEnvironment || !*fromEnvironment) && FileExists(DefaultSoundFont))
        Mix_SetSoundFonts(DefaultSoundFont);
    g_res.audioOpen = true;
}

void SdlCloseAudio()
{
    if (!g_res.audioOpen) return;
    Mix_HaltChannel(-1);
    FreeMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_res.audioOpen = false;
}

// ---- sound ------------------------------------------------------------------

void PlaySoundHandle(int sound, int mode, int fromStart)
{
    if (!g_res.audioOpen || g_video.closed) return;
    Mix_Chunk* chunk = ChunkOf(sound);
    if (!chunk) return;
    int channel = PlayingChannel(chunk);
    if (channel >= 0) {
        if (!fromStart) {
            // Already playing: left alone (a wait still waits for its end).
            if (mode == PlayAndWait) WaitWhilePlaying(channel, chunk);
            return;
        }
        StopChunk(chunk);
    }
    channel = Mix_PlayChannel(-1, chunk, mode == PlayLooped ? -1 : 0);
    if (channel < 0) return;
    if (mode == PlayAndWait) WaitWhilePlaying(channel, chunk);
}

void StopSound(int sound)
{
    if (!g_res.audioOpen) return;
    Mix_Chunk* chunk = ChunkOf(sound);
    if (chunk) StopChunk(chunk);
}

void PlayMusicFile(const char* path, int mode)
{
    if (!g_res.audioOpen || !path || g_video.closed) return;
    FreeMusic();
    SDL_RWops* file = SdlOpenMediaFile(path);
    g_music = file ? Mix_LoadMUS_RW(file, 1) : nullptr;
    if (!g_music) return;
    if (Mix_PlayMusic(g_music, mode == PlayLooped ? -1 : 0) != 0) {
        FreeMusic();
        return;
    }
    if (mode == PlayAndWait) {
        while (!g_video.closed && Mix_PlayingMusic())
            SdlWaitUntil(SdlClock::now() + std::chrono::milliseconds(10), false);
    }
}
