// The SDL platform's sound: waits that last as long as the sound, files
// refused before they are read, streamed music, and MIDI jingles: the
// build's renderings, and other MIDI files rendered once into the cache
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "platform_sdl_fixture.h"
#include "scratch_home.h"

namespace {

// A WAV header declaring 2 GB would have the mixer allocate 2 GB; no sound
// of the game comes near 64 MB either. Such a file is a failed load, with a
// line on stderr, whether the size is declared or real.
TEST_F(SdlPlatform, SoundFilesOutOfProportionAreRefusedBeforeTheyAreRead) {
    const std::string declared = dir + "/declares-2gb.wav";
    WriteToneWav(declared, 100);
    std::vector<unsigned char> bytes(44);
    std::FILE* file = std::fopen(declared.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    const uint32_t huge = 0x7FFFFF00u;
    for (int i = 0; i < 4; ++i) bytes[40 + i] = static_cast<unsigned char>((huge - 36) >> (8 * i));  // data
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<unsigned char>(huge >> (8 * i));          // RIFF
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    const std::string big = dir + "/big.wav";  // an honest header, then 65 MB (sparse)
    WriteToneWav(big, 100);
    ASSERT_EQ(truncate(big.c_str(), 65 * 1024 * 1024), 0);
    const std::string fits = dir + "/fits.wav";
    WriteToneWav(fits, 100);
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

TEST_F(SdlPlatform, SoundsPlayToTheirEndAndBadOnesAreSkipped) {
    std::string tone = dir + "/tone.wav";
    WriteToneWav(tone, 300);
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

TEST(SdlPlatformLifetime, WithoutASoundDeviceEverythingIsSilentAndNothingWaits) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const char* before = getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(StartPlatform(), 0);
    const std::string dir = MakeTempFolder("silent");
    ASSERT_NE(dir, "");
    std::string tone = dir + "/tone.wav";
    WriteToneWav(tone, 500);
    int sound = LoadSoundFile(tone.c_str());
    EXPECT_NE(IsLoading(sound), 1);
    EXPECT_EQ(LoadSoundFile((dir + "/missing.wav").c_str()), -1);
    EXPECT_EQ(LoadSoundFile(dir.c_str()), -1);  // a folder is no sound, even a silent one
    Clock::time_point start = Clock::now();
    PlaySoundHandle(sound, PlayAndWait, 1);
    PlaySoundHandle(sound, PlayLooped, 1);
    StopSound(sound);
    PlayMusicFile(tone.c_str(), PlayInBackground);
    EXPECT_LT(SecondsSince(start), 0.1);
    EndPlatform();
    std::remove(tone.c_str());
    rmdir(dir.c_str());
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST_F(SdlPlatform, LongMusicStreamsLoopsWithoutAGapAndStops) {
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

TEST_F(SdlPlatform, AJinglePlaysOnUnderTheMusicAndTwiceWhenPlayedTwice) {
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
std::vector<std::pair<std::string, ino_t>> CachedJingles(const std::string& folder) {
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

TEST_F(SdlPlatform, JinglesAreRenderedOnceIntoTheCacheFolderAndAgainWhenTheirFileChanges) {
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

// Every name in a folder, hidden ones (a half-written rendering) too.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = opendir(folder.c_str());
    if (!listing) return names;
    while (dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
    return names;
}

void CopyFile(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    ASSERT_NE(in, nullptr) << from;
    std::vector<char> bytes;
    char block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) bytes.insert(bytes.end(), block, block + got);
    std::fclose(in);
    WriteFile(to, bytes.data(), bytes.size());
}

const std::string RepositoryMedia = KELDRUM_SOURCE_DIR "/media/";
const std::string BuildJingles = KELDRUM_BINARY_DIR "/jingles/";
const int RenderingHeaderBytes = 32;

// The samples a rendering of the build holds (16-bit, after its header).
size_t RenderingSamples(const std::string& name) {
    struct stat info;
    return stat((BuildJingles + name + ".pcm").c_str(), &info) == 0
               ? static_cast<size_t>(info.st_size - RenderingHeaderBytes) / sizeof(short)
               : 0;
}

TEST_F(SdlPlatform, TheShippedJinglesPlayWithoutTheSoundFontWhereverTheGameFindsThem) {
    // The repository's MIDI files find their renderings beside the program
    // (this build folder); a copy of one beside its rendering, as an
    // installed game holds them, finds that one.
    const std::string beside = dir + "/installed";
    ASSERT_EQ(mkdir(beside.c_str(), 0700), 0);
    CopyFile(RepositoryMedia + "win.mid", beside + "/tune.mid");
    CopyFile(BuildJingles + "win.pcm", beside + "/tune.pcm");
    const struct {
        std::string midi, rendering;
    } cases[] = {
        {RepositoryMedia + "win.mid", "win"},
        {RepositoryMedia + "lose.mid", "lose"},
        {beside + "/tune.mid", "win"},
    };
    const int loads = SdlProbeSoundFontLoads();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.midi);
        struct stat info;
        ASSERT_EQ(stat((BuildJingles + c.rendering + ".pcm").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0044, 0044u) << "a player other than the builder cannot read it";
        ASSERT_GT(RenderingSamples(c.rendering), 44100u * 2) << "the build rendered no " << c.rendering;
        PrepareMusicFile(c.midi.c_str());
        PlayMusicFile(c.midi.c_str(), PlayInBackground);
        EXPECT_EQ(SdlChannelsPlaying(), 1);
        EXPECT_EQ(SdlProbeDecodeSound(c.midi.c_str()).size(), RenderingSamples(c.rendering));
    }
    EXPECT_EQ(SdlProbeSoundFontLoads(), loads);
    EXPECT_TRUE(FolderEntries(dir + "/cache/keldrum").empty());
}

TEST_F(SdlPlatform, AMidiFileNoRenderingFitsIsRenderedHereOnceAndPlayed) {
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont";
    const std::vector<short> shipped = SdlProbeDecodeSound((RepositoryMedia + "win.mid").c_str());
    ASSERT_EQ(shipped.size(), RenderingSamples("win"));
    enum Change { MidiChanged, RenderingOfAnother, RenderingCutShort, HeaderDamaged };
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"midi-changed", MidiChanged},
        {"rendering-of-another", RenderingOfAnother},
        {"rendering-cut-short", RenderingCutShort},
        {"header-damaged", HeaderDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The win jingle beside its rendering, one of them changed, and a
        // cache folder of the case's own.
        const std::string folder = dir + "/" + c.name, midi = folder + "/tune.mid", rendering = folder + "/tune.pcm";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        CopyFile(RepositoryMedia + "win.mid", midi);
        CopyFile(BuildJingles + (c.change == RenderingOfAnother ? "lose.pcm" : "win.pcm"), rendering);
        if (c.change == MidiChanged) WriteMidi(midi, 3);  // a second and a half
        if (c.change == RenderingCutShort) {
            ASSERT_EQ(truncate(rendering.c_str(), 100000), 0);
        }
        if (c.change == HeaderDamaged) {
            std::FILE* file = std::fopen(rendering.c_str(), "r+b");
            ASSERT_NE(file, nullptr);
            std::fputs("NOTAJNGL", file);
            std::fclose(file);
        }
        setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
        const int loads = SdlProbeSoundFontLoads();
        PrepareMusicFile(midi.c_str());
        PlayMusicFile(midi.c_str(), PlayInBackground);
        EXPECT_EQ(SdlChannelsPlaying(), 1);
        EXPECT_EQ(SdlProbeSoundFontLoads() - loads, 1);
        // Kept in the cache folder: found there again, not rendered again.
        const std::vector<short> played = SdlProbeDecodeSound(midi.c_str());
        EXPECT_EQ(SdlProbeSoundFontLoads() - loads, 1);
        EXPECT_EQ(FolderEntries(folder + "/cache/keldrum").size(), 1u);
        if (c.change == MidiChanged) {
            EXPECT_GT(played.size() / 2 / 44100.0, 1.4);
            EXPECT_LT(played.size(), shipped.size() / 2);
        } else {
            // The build renders with the game's own renderer: the same sound.
            EXPECT_TRUE(played == shipped);
        }
    }
}

TEST_F(SdlPlatform, ARenderingEndsAtOnceWhenTheLoadersStopAndLeavesNothingBehind) {
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont";
    const std::string jingle = dir + "/long.mid";
    WriteMidi(jingle, 1100);  // nine minutes: seconds of rendering
    const int loads = SdlProbeSoundFontLoads();
    PrepareMusicFile(jingle.c_str());
    for (int i = 0; i < 5000 && SdlProbeSoundFontLoads() == loads; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(SdlProbeSoundFontLoads(), loads) << "the rendering did not start";
    Clock::time_point start = Clock::now();
    EndPlatform();
    EXPECT_LT(SecondsSince(start), 0.5);  // stopped, not waited for
    EXPECT_TRUE(FolderEntries(dir + "/cache/keldrum").empty());
    ASSERT_EQ(StartPlatform(), 0);
}

TEST_F(SdlPlatform, JinglesPlayWhereTheCacheFolderCannotBeWritten) {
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

}  // namespace
