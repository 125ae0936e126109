// The SDL platform's loading: background loads that end ready or invalid,
// files refused before a decoder sees them, deferred pictures, the budget
// that lets decoded ones go, and the loaders stopped when the window closes
// or the platform ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/assets.h"
#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "story/story.h"
#include "platform_sdl_fixture.h"
#include "scratch_home.h"

namespace {

TEST_F(SdlPlatform, BackgroundLoadsEndReadyOrInvalidAndNeverHang) {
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

TEST_F(SdlPlatform, PicturesDeclaringHugeSizesAreRefusedBeforeDecoding) {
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

TEST_F(SdlPlatform, UnusableMediaIsNamedOnStderrOnceAFile) {
    // Loaded at once, in the background and deferred, then drawn or played
    // again and again: one line for each file, saying what is wrong with it.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool picture;
        const char* why;
    } cases[] = {
        {"empty.png", {}, true, "is empty"},
        {"words.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}, true, "is not a PNG"},
        {"wide.png", PngDeclaring(4097, 1), true, "is too large (4097 x 1 pixels"},
        {"no-pixels.png", PngDeclaring(4, 3), true, "cannot be decoded"},
        {"empty.wav", {}, false, "is empty"},
        {"words.wav", std::vector<unsigned char>(300, 'x'), false, "cannot be decoded"},
    };
    const std::string printed = StderrOf([&] {
        for (const Case& c : cases) {
            const std::string path = dir + "/" + c.name;
            WriteFile(path, c.bytes.empty() ? "" : static_cast<const void*>(c.bytes.data()), c.bytes.size());
            auto load = c.picture ? LoadImageFile : LoadSoundFile;
            EXPECT_EQ(load(path.c_str()), -1) << c.name;
            SetAsyncLoading(1);
            EXPECT_EQ(WaitForLoad(load(path.c_str())), -1) << c.name;
            SetAsyncLoading(0);
            SetDeferredDecoding(1);
            const int deferred = load(path.c_str());
            SetDeferredDecoding(0);
            for (int i = 0; i < 3; ++i) {
                if (c.picture) DrawImage(0, 0, deferred, 1);
                if (!c.picture) PlaySoundHandle(deferred, PlayInBackground, 1);
                FlipScreen();
            }
        }
        EXPECT_EQ(WaitForLoad(LoadImageFile(good.c_str())), 0);
    });
    // (The PNG decoder has its own say, on a line without the file's name:
    // once too, as the file is not decoded again.)
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = printed.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(printed.substr(at, end - at));
    EXPECT_LE(lines.size(), sizeof cases / sizeof cases[0] + 1) << printed;
    for (const Case& c : cases) {
        const std::string said = std::string("keldrum: the ") + (c.picture ? "picture" : "sound") + " file " + dir +
                                 "/" + c.name + " " + c.why;
        int naming = 0, saying = 0;
        for (const std::string& line : lines) {
            naming += line.find(dir + "/" + c.name) != std::string::npos;
            saying += line.rfind(said, 0) == 0;
        }
        EXPECT_EQ(naming, 1) << c.name << "\n" << printed;
        EXPECT_EQ(saying, 1) << c.name << "\n" << printed;
    }
}

TEST_F(SdlPlatform, OnlyRegularFilesReachTheLoaders) {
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

TEST_F(SdlPlatform, DeferredPicturesAreDrawnOnceDecodedWhetherAskedAheadOrNot) {
    std::string big = dir + "/big.bmp";
    WriteBigBmp(big, 1000, 1000);
    SetAsyncLoading(1);
    SetDeferredDecoding(1);
    int asked = LoadImageFile(good.c_str());
    int notAsked = LoadImageFile(good.c_str());
    int late = LoadImageFile(big.c_str());
    int broken = LoadImageFile(garbage.c_str());
    int gone = LoadImageFile(missing.c_str());
    SetAsyncLoading(0);
    // Loaded at once, a deferred picture is read and checked there and then.
    int readAtOnce = LoadImageFile(good.c_str());
    EXPECT_EQ(IsLoading(readAtOnce), 0);
    EXPECT_EQ(LoadImageFile(garbage.c_str()), -1);
    EXPECT_EQ(LoadImageFile(missing.c_str()), -1);
    SetDeferredDecoding(0);
    EXPECT_EQ(SdlPicturesBytes(), 0u);  // none decoded yet
    EXPECT_EQ(WaitForLoad(asked), 0);
    EXPECT_EQ(WaitForLoad(notAsked), 0);
    EXPECT_EQ(WaitForLoad(late), 0);
    EXPECT_EQ(WaitForLoad(broken), -1);
    EXPECT_EQ(WaitForLoad(gone), -1);

    // Handed to the loaders, the big one is most likely still decoding at
    // its draw: the draw waits for it rather than drawing nothing.
    int handed[] = {asked, late, broken};
    PrepareImages(handed, 3);
    ClearScreen();
    DrawImage(0, 0, late, 0);
    DrawImage(10, 10, asked, 1);
    DrawImage(20, 10, notAsked, 0);
    DrawImage(40, 10, readAtOnce, 1);
    EXPECT_EQ(SdlProbePixel(BackScreen, 300, 300), 0x808080u);
    EXPECT_EQ(SdlProbePixel(BackScreen, 41, 10), 0xFF0000u);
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
}

TEST_F(SdlPlatform, PicturesLetGoDrawAsBeforeAndOnesThatCannotBeReadBackAreKept) {
    const std::string copy = dir + "/copy.png";
    WriteFile(copy, TinyPng, TinyPngSize);
    SetAsyncLoading(1);
    int waiting = LoadImageFile(good.c_str());
    SetAsyncLoading(0);
    ASSERT_EQ(WaitForLoad(waiting), 0);
    int atOnce = LoadImageFile(good.c_str());
    int fileGoes = LoadImageFile(copy.c_str());
    ASSERT_GE(atOnce, 0);
    ASSERT_GE(fileGoes, 0);
    auto drawAll = [&] {
        ClearScreen();
        DrawImage(10, 10, waiting, 1);
        DrawImage(20, 10, atOnce, 0);
        DrawImage(30, 10, fileGoes, 1);
        EXPECT_EQ(SdlProbePixel(BackScreen, 10, 10), 0u);  // see-through pixel
        EXPECT_EQ(SdlProbePixel(BackScreen, 11, 10), 0xFF0000u);
        EXPECT_EQ(SdlProbePixel(BackScreen, 20, 10), 0x00FF00u);  // drawn opaque
        EXPECT_EQ(SdlProbePixel(BackScreen, 31, 11), 0xFF0000u);
    };
    drawAll();
    unlink(copy.c_str());
    int all[] = {waiting, atOnce, fileGoes, -1, 999};
    for (int round = 0; round < 2; ++round) {  // let go twice, handed to the loaders or not
        SdlKeepPictures(0, 0);
        SdlLetGoOfPicturesNow();
        EXPECT_EQ(SdlPicturesBytes(), 4u * 3 * 4);  // the one whose file went
        SdlKeepPicturesAsTheGameDoes();
        if (round == 1) PrepareImages(all, 5);
        for (int handle : {waiting, atOnce, fileGoes}) EXPECT_EQ(IsLoading(handle), 0);
        drawAll();
        int width = 0, height = 0;
        EXPECT_EQ(GetImageSize(atOnce, &width, &height), 0);
        EXPECT_EQ(width, 4);
    }
}

// A picture pointed at another file (the other language's) lets go of all
// it held, decoded or still on a loader, and is decoded again only when drawn.
TEST_F(SdlPlatform, APictureGivenAnotherFileKeepsItsHandleAndHoldsOnlyTheNewOne) {
    std::string big = dir + "/big.bmp";
    WriteBigBmp(big, 1000, 1000);
    int shown = LoadImageFile(big.c_str());
    SetAsyncLoading(1);
    int onALoader = LoadImageFile(big.c_str());
    SetAsyncLoading(0);
    ASSERT_GE(shown, 0);
    EXPECT_GE(SdlPicturesBytes(), 1000u * 1000 * 4);

    SetDeferredDecoding(1);
    EXPECT_EQ(ReplaceImageFile(shown, good.c_str()), 0);
    EXPECT_EQ(ReplaceImageFile(onALoader, good.c_str()), 0);
    SetDeferredDecoding(0);
    EXPECT_EQ(SdlPicturesBytes(), 0u);  // the big ones went, the new ones wait for their draws
    for (int handle : {shown, onALoader}) {
        EXPECT_EQ(IsLoading(handle), 0);
        ClearScreen();
        DrawImage(10, 10, handle, 1);
        EXPECT_EQ(SdlProbePixel(BackScreen, 11, 10), 0xFF0000u);
        int width = 0, height = 0;
        EXPECT_EQ(GetImageSize(handle, &width, &height), 0);
        EXPECT_EQ(width, 4);
    }

    // A file that cannot be loaded leaves the handle invalid, drawing nothing.
    EXPECT_EQ(ReplaceImageFile(shown, missing.c_str()), -1);
    EXPECT_EQ(IsLoading(shown), -1);
    ClearScreen();
    DrawImage(10, 10, shown, 1);
    EXPECT_EQ(SdlProbePixel(BackScreen, 11, 10), 0u);
    EXPECT_EQ(ReplaceImageFile(shown, good.c_str()), 0);  // and a good one makes it valid again
    EXPECT_EQ(IsLoading(shown), 0);
    EXPECT_EQ(ReplaceImageFile(-1, good.c_str()), -1);
}

TEST_F(SdlPlatform, AStoryOpponentsPicturesTakeMemoryOnlyFromTheirDrawsUntilTheBudgetLetsThemGo) {
    // No list names an opponent's set to the budget: drawn and then unseen,
    // its pictures go as any other does, and draw as before when they come back.
    ResetAssets();
    const std::string other = dir + "/other.bmp";
    WriteBigBmp(other, 64, 64);
    const int shown = LoadImageFile(other.c_str());
    ASSERT_GE(shown, 0);
    const size_t shownBytes = 64 * 64 * 4;
    DrawImage(0, 0, shown, 0);
    for (int set = 1; set <= StoryOpponentCount; ++set) {
        const StoryOpponent& o = *StoryOpponentOf(set);
        SdlKeepPictures(size_t(64) << 20, 60000);
        LoadOpponentImageSet(set);
        EXPECT_EQ(SdlPicturesBytes(), shownBytes) << o.name;  // read, not decoded
        std::vector<Colour> drawn;
        for (int i = 0; i < o.imageCount; ++i) {
            ClearScreen();
            DrawImage(0, 0, *o.images[i].handle, 1);
            drawn.push_back(SdlProbePixel(BackScreen, 120, 120));
        }
        EXPECT_GT(SdlPicturesBytes(), shownBytes + (size_t(1) << 20)) << o.name;
        DrawImage(0, 0, shown, 0);
        SdlKeepPictures(shownBytes, 0);
        SdlLetGoOfPicturesNow();
        EXPECT_EQ(SdlPicturesBytes(), shownBytes) << o.name;
        SdlKeepPictures(size_t(64) << 20, 60000);
        for (int i = 0; i < o.imageCount; ++i) {
            ClearScreen();
            DrawImage(0, 0, *o.images[i].handle, 1);
            EXPECT_EQ(SdlProbePixel(BackScreen, 120, 120), drawn[i]) << o.images[i].path;
        }
        DrawImage(0, 0, shown, 0);
        SdlKeepPictures(shownBytes, 0);
        SdlLetGoOfPicturesNow();
    }
    SdlKeepPicturesAsTheGameDoes();
    ResetAssets();
}

TEST_F(SdlPlatform, PicturesOfPlainColourDrawTheirOwnColoursWholeAndAtPartOpacity) {
    // 24-bit pictures keep their own format until the texture is made, a
    // band of rows at a time (a tall one spans several bands).
    const std::string path = dir + "/plain.png";
    const std::vector<unsigned char> png = SolidRgbPng(40, 100, 0x3366CC);
    WriteFile(path, png.data(), png.size());
    int atOnce = LoadImageFile(path.c_str());
    SetAsyncLoading(1);
    int waiting = LoadImageFile(path.c_str());
    SetAsyncLoading(0);
    ASSERT_EQ(WaitForLoad(waiting), 0);
    int width = 0, height = 0;
    EXPECT_EQ(GetImageSize(atOnce, &width, &height), 0);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 100);
    ClearScreen();
    DrawImage(0, 0, atOnce, 1);
    DrawImage(100, 0, waiting, 0);
    for (int x : {0, 39, 100, 139})
        for (int y : {0, 33, 99}) EXPECT_EQ(SdlProbePixel(BackScreen, x, y), 0x3366CCu) << x << "," << y;
    EXPECT_EQ(SdlProbePixel(BackScreen, 40, 0), 0u);
    SetBlendMode(BlendAlpha, 128);
    ClearScreen();
    DrawImage(0, 0, atOnce, 0);
    SetBlendMode(BlendNone, 0);
    EXPECT_NEAR(static_cast<int>(SdlProbePixel(BackScreen, 5, 50) & 0xFF), 0xCC / 2, 2);
}

TEST_F(SdlPlatform, PicturesOverTheBudgetGoLongestUnseenFirstSparingTheRecentOnes) {
    // Three pictures of a megabyte each, drawn in turn.
    std::vector<int> pictures;
    for (const char* name : {"/a.bmp", "/b.bmp", "/c.bmp"}) {
        WriteBigBmp(dir + name, 512, 512);
        pictures.push_back(LoadImageFile((dir + name).c_str()));
        ASSERT_GE(pictures.back(), 0);
    }
    const size_t picture = 512 * 512 * 4;
    for (int handle : pictures) DrawImage(0, 0, handle, 0);
    ASSERT_EQ(SdlPicturesBytes(), 3 * picture);

    struct Case {
        size_t budget;
        int recentMs;
        size_t kept;
    } cases[] = {
        {0, 60000, 3 * picture},              // all drawn a moment ago: spared
        {3 * picture, 0, 3 * picture},        // within the budget: kept
        {picture + picture / 2, 0, picture},  // the first two drawn go
    };
    for (const Case& c : cases) {
        SdlKeepPictures(c.budget, c.recentMs);
        SdlLetGoOfPicturesNow();
        EXPECT_EQ(SdlPicturesBytes(), c.kept) << c.budget;
    }
    // The last one drawn was kept; the others draw as before, decoded again
    // once room is made for them.
    ClearScreen();
    DrawImage(0, 0, pictures[2], 0);
    EXPECT_EQ(SdlPicturesBytes(), picture);
    DrawImage(0, 0, pictures[0], 0);
    EXPECT_EQ(SdlProbePixel(BackScreen, 300, 300), 0x808080u);
    EXPECT_EQ(SdlPicturesBytes(), picture);
    SdlKeepPictures(0, 0);
    SdlLetGoOfPicturesNow();
    EXPECT_EQ(SdlPicturesBytes(), 0u);

    // A picture decoded ahead makes room for itself before its first draw,
    // which holds it twice for a moment.
    SdlKeepPictures(picture + picture / 2, 0);
    DrawImage(0, 0, pictures[0], 0);
    SetAsyncLoading(1);
    int ahead = LoadImageFile((dir + "/b.bmp").c_str());
    SetAsyncLoading(0);
    for (int i = 0; i < 500 && SdlPicturesBytes() < 2 * picture; ++i) usleep(2000);
    ASSERT_EQ(SdlPicturesBytes(), 2 * picture);
    DrawImage(0, 0, ahead, 0);
    EXPECT_EQ(SdlPicturesBytes(), picture);
    EXPECT_EQ(SdlProbePixel(BackScreen, 300, 300), 0x808080u);

    // Handed over for a coming screen, a picture drawn earlier is kept as if
    // just drawn: the others go first.
    SdlKeepPictures(size_t(64) << 20, 60000);
    for (int handle : pictures) DrawImage(0, 0, handle, 0);
    PrepareImages(&pictures[0], 1);
    SdlKeepPictures(picture + picture / 2, 0);
    SdlLetGoOfPicturesNow();
    ASSERT_EQ(SdlPicturesBytes(), picture);
    DrawImage(0, 0, pictures[0], 0);
    EXPECT_EQ(SdlPicturesBytes(), picture);
    SdlKeepPicturesAsTheGameDoes();
}

TEST(SdlPlatformLifetime, EndingWhileTheLoadersAreBusyDoesNotWaitForThem) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dir = MakeTempFolder("busy");
    ASSERT_NE(dir, "");
    const std::string big = dir + "/big.bmp";
    WriteBigBmp(big, 1200, 1200);
    WriteMidi(dir + "/long.mid", 240);  // two minutes of sound to render
    WriteFile(dir + "/tiny.png", TinyPng, TinyPngSize);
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

TEST(SdlPlatformLifetime, ClosingTheWindowDropsTheFilesNotYetBegun) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dir = MakeTempFolder("close");
    ASSERT_NE(dir, "");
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

TEST(SdlPlatformLifetime, CuttingLoadsShortPrintsNothing) {
    // Closing the window or ending the platform at any moment of a batch:
    // no decoder may see a file cut short and complain about it.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dir = MakeTempFolder("cut");
    ASSERT_NE(dir, "");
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

}  // namespace
