// The SDL platform's window and pacing: polls paced only when the game flips
// or reads input, still screens that sleep until input, and the end.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "platform_sdl_fixture.h"
#include "scratch_home.h"

namespace {

TEST_F(SdlPlatform, PollingIsPacedOnlyWhenTheGameFlipsOrReadsInput) {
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

    // So does one that redraws and shows the same frame every pass.
    start = Clock::now();
    for (int i = 0; i < 30; ++i) {
        ClearScreen();
        DrawTextAt(400, 400, "Now Loading", MakeColor(225, 225, 225));
        FlipScreen();
        PumpMessages();
    }
    double drawn = SecondsSince(start);
    EXPECT_GT(drawn, 0.3);
    EXPECT_LT(drawn, 1.5);

    // Flips keep the display's rate too, also with a pump in the same pass.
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

TEST_F(SdlPlatform, StillScreensSleepUntilInputAndWakeAtOnce) {
    int image = LoadImageFile(good.c_str());
    // One pass of a waiting screen: draw, flip, read input.
    auto pass = [image] {
        ClearScreen();
        DrawImage(10, 10, image, 1);
        bool clicked = (GetMouseButtons() & MouseLeft) != 0;
        FlipScreen();
        PumpMessages();
        return clicked;
    };
    // Moving pictures first, at the display's rate.
    for (int i = 0; i < 5; ++i) {
        ClearScreen();
        DrawImage(10 + i, 10, image, 1);
        FlipScreen();
        PumpMessages();
    }
    Clock::time_point start = Clock::now();
    int passes = 0;
    while (SecondsSince(start) < 2.5) {
        pass();
        ++passes;
    }
    // About 60 passes in the first second, then very few.
    EXPECT_LT(passes, 90);
    EXPECT_GT(passes, 20);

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
    while (!seen && Clock::now() < deadline) seen = pass() && sent;
    Clock::time_point seenAt = Clock::now();
    clicker.join();
    ASSERT_TRUE(seen);
    EXPECT_LT(std::chrono::duration<double>(seenAt - clickAt).count(), 0.1);
}

TEST(SdlPlatformLifetime, EndIsSafeTwiceAndPumpsThenReportClosed) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(StartPlatform(), 0);
    EXPECT_EQ(PumpMessages(), 0);
    EndPlatform();
    EndPlatform();
    EXPECT_EQ(PumpMessages(), -1);
    DrawImage(0, 0, 0, 0);
    DrawTextAt(0, 0, "after the end", 0);
    PlaySoundHandle(0, PlayAndWait, 1);
    WaitMs(10);
    // And the platform starts again.
    ASSERT_EQ(StartPlatform(), 0);
    EXPECT_EQ(PumpMessages(), 0);
    EndPlatform();
}

// A closed window means the process is about to end: nothing more is
// loaded, and the sound device is not played out before it closes (it is
// left for the process's end); the platform still starts again.
TEST(SdlPlatformLifetime, AClosedWindowLoadsNothingMoreAndLeavesTheSoundDevice) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dir = MakeTempFolder("leave");
    ASSERT_NE(dir, "");
    const std::string music = dir + "/music.wav", picture = dir + "/tiny.png";
    WriteRampWav(music, 66 * RampPeriod);
    WriteFile(picture, TinyPng, TinyPngSize);

    ASSERT_EQ(StartPlatform(), 0);
    const int sound = LoadSoundFile(music.c_str());
    ASSERT_GE(sound, 0);
    PlaySoundHandle(sound, PlayLooped, 1);
    ASSERT_TRUE(CloseTheWindow());
    EXPECT_EQ(LoadImageFile(picture.c_str()), -1);
    EXPECT_EQ(LoadSoundFile(music.c_str()), -1);
    EXPECT_EQ(MakeFont(25, 7), -1);
    EndPlatform();
    EXPECT_TRUE(SdlSoundDeviceLeftOpen());

    // Started again, the device is made anew and plays.
    ASSERT_EQ(StartPlatform(), 0);
    const int again = LoadSoundFile(music.c_str());
    PlaySoundHandle(again, PlayLooped, 1);
    EXPECT_TRUE(SdlStreamPlaying() || SdlChannelsPlaying() == 1);
    // Ended without a close: the device is closed as usual.
    EndPlatform();
    EXPECT_FALSE(SdlSoundDeviceLeftOpen());
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
