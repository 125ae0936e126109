// The SDL platform's two screens: every draw goes to the back screen, a flip
// shows it, the back keeps its pixels, and a flip with nothing new to show
// presents nothing. And texts written into a picture's own pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "platform_sdl_fixture.h"

namespace {

const Colour Red = 0xFF0000u;

TEST_F(SdlPlatform, AFlipShowsTheBackScreenWhichKeepsItsPixels) {
    int image = LoadImageFile(good.c_str());
    ASSERT_GE(image, 0);
    ClearScreen();
    FlipScreen();
    DrawImage(100, 100, image, 0);
    EXPECT_EQ(SdlProbePixel(BackScreen, 101, 100), Red);
    // (The window is painted from the back screen at the flip only: see the
    // presents counted below.)

    FlipScreen();
    EXPECT_EQ(SdlProbePixel(FrontScreen, 101, 100), Red);
    EXPECT_TRUE(SdlProbeScreen(FrontScreen) == SdlProbeScreen(BackScreen));

    // Drawn over without a clear, the flipped picture gains the new draw.
    DrawImage(200, 200, image, 0);
    EXPECT_EQ(SdlProbePixel(BackScreen, 101, 100), Red);
    FlipScreen();
    EXPECT_EQ(SdlProbePixel(FrontScreen, 101, 100), Red);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 201, 200), Red);

    // A cleared frame is a new picture.
    ClearScreen();
    DrawImage(300, 300, image, 0);
    FlipScreen();
    EXPECT_EQ(SdlProbePixel(FrontScreen, 101, 100), 0u);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 201, 200), 0u);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 301, 300), Red);

    // The same calls draw more once a picture has finished loading, and
    // that frame is shown, though its calls are those of the frame on show.
    std::string big = dir + "/big.bmp";
    WriteBigBmp(big, 1000, 1000);
    SetAsyncLoading(1);
    int late = LoadImageFile(big.c_str());
    SetAsyncLoading(0);
    ClearScreen();
    DrawImage(0, 0, late, 0);
    FlipScreen();
    ASSERT_EQ(WaitForLoad(late), 0);
    ClearScreen();
    DrawImage(0, 0, late, 0);
    FlipScreen();
    EXPECT_EQ(SdlProbePixel(FrontScreen, 300, 300), 0x808080u);
}

TEST_F(SdlPlatform, FramesDrawnOverThePreviousOneFadeAndSettle) {
    // The difficulty screen: no clear, each frame drawn at 225 over the last.
    int image = LoadImageFile(good.c_str());
    ClearScreen();
    FlipScreen();
    SetBlendMode(BlendAlpha, 225);
    DrawImage(10, 10, image, 0);
    FlipScreen();
    EXPECT_NEAR(static_cast<int>(SdlProbePixel(FrontScreen, 11, 10) >> 16), 225, 2);
    // The same draws again make a new picture, and it is shown.
    DrawImage(10, 10, image, 0);
    FlipScreen();
    EXPECT_GE(static_cast<int>(SdlProbePixel(FrontScreen, 11, 10) >> 16), 249);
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
    EXPECT_EQ(SdlProbePixel(FrontScreen, 21, 10), 0u);
}

// The presents the window gets (KELDRUM_PRESENT_LOG, read at the start):
// a frame is presented when it shows something new, and only then.
class SdlPresents : public SdlPlatform {
protected:
    void SetUp() override {
        SdlPlatform::SetUp();
        if (HasFatalFailure()) return;
        EndPlatform();
        log = dir + "/presents.log";
        setenv("KELDRUM_PRESENT_LOG", log.c_str(), 1);
        const int started = StartPlatform();
        unsetenv("KELDRUM_PRESENT_LOG");
        ASSERT_EQ(started, 0);
    }
    // Presents logged since the last call.
    int NewPresents() {
        std::ifstream in(log);
        std::string line;
        int lines = 0;
        while (std::getline(in, line)) ++lines;
        const int fresh = lines - seen;
        seen = lines;
        return fresh;
    }
    std::string log;
    int seen = 0;
};

TEST_F(SdlPresents, AFlipPresentsOnlyAPictureNotOnShow) {
    const int image = LoadImageFile(good.c_str());
    const int font = MakeFont(25, 7);
    ASSERT_GE(image, 0);
    ASSERT_GE(font, 0);
    auto frame = [&](int x, const char* text) {
        ClearScreen();
        DrawImage(x, 10, image, 1);
        DrawTextWithFont(20, 100, text, MakeColor(225, 225, 225), font);
        FlipScreen();
    };
    // The window's own repaints after it is made come first.
    for (int i = 0; i < 5; ++i) frame(10, "one");
    NewPresents();

    // The same frame drawn again and again keeps the beat, and presents nothing.
    Clock::time_point start = Clock::now();
    for (int i = 0; i < 30; ++i) frame(10, "one");
    const double took = SecondsSince(start);
    EXPECT_EQ(NewPresents(), 0);
    EXPECT_GT(took, 0.3);
    EXPECT_LT(took, 1.5);

    // Any draw changed (a place, a text) is presented, once.
    struct Change {
        int x;
        const char* text;
    } changes[] = {{20, "one"}, {20, "two"}, {10, "one"}};
    for (const Change& c : changes) {
        frame(c.x, c.text);
        EXPECT_EQ(NewPresents(), 1) << c.x << " " << c.text;
        frame(c.x, c.text);
        EXPECT_EQ(NewPresents(), 0) << c.x << " " << c.text;
    }

    // A frame drawn over the one on show is presented while it still
    // changes the picture, and settles.
    SetBlendMode(BlendAlpha, 225);
    for (int i = 0; i < 12; ++i) {
        DrawImage(100, 10, image, 0);
        FlipScreen();
    }
    const int fading = NewPresents();
    EXPECT_GE(fading, 3);
    EXPECT_LT(fading, 12);
    for (int i = 0; i < 5; ++i) {
        DrawImage(100, 10, image, 0);
        FlipScreen();
    }
    EXPECT_EQ(NewPresents(), 0);
    SetBlendMode(BlendNone, 0);
    DrawImage(200, 10, image, 0);
    FlipScreen();
    EXPECT_EQ(NewPresents(), 1);
    EXPECT_EQ(SdlProbePixel(FrontScreen, 201, 10), Red);
}

// A text written into a tall picture (as the credits roll writes its
// lines) shows wherever the picture is drawn, as if drawn over it there.
TEST_F(SdlPlatform, TextsWrittenIntoAPictureScrollWithItUntilItIsReleased) {
    const std::string tall = dir + "/tall.png";
    const std::vector<unsigned char> png = SolidRgbPng(640, 1200, 0x203040);
    WriteFile(tall, png.data(), png.size());
    const int picture = LoadImageFile(tall.c_str());
    const int plain = LoadImageFile(tall.c_str());
    const int font = MakeFont(25, 7);
    ASSERT_GE(picture, 0);
    ASSERT_GE(plain, 0);
    ASSERT_GE(font, 0);
    const Colour ink = MakeColor(240, 230, 120);
    struct Line {
        int x, y;
        const char* text;
    };
    // Near the picture's top and bottom, and one running off its right.
    const Line lines[] = {
        {20, 5, "スタッフ"}, {40, 700, "Thank you"}, {500, 950, "幅の広い行がはみ出す"}, {20, 1170, "最後"}};
    // The picture at a scroll, with the lines drawn over it on the screen.
    auto drawnOver = [&](int scroll) {
        ClearScreen();
        DrawImage(0, -scroll, plain, 1);
        for (const Line& line : lines) DrawTextWithFont(line.x, line.y - scroll, line.text, ink, font);
        return SdlProbeScreen(BackScreen);
    };
    auto shown = [&](int image, int scroll) {
        DrawImage(0, -scroll, image, 1);
        FlipScreen();
        return SdlProbeScreen(FrontScreen);
    };
    const std::vector<Colour> before = shown(picture, 0);
    for (const Line& line : lines)
        ASSERT_EQ(DrawTextOnImage(picture, line.x, line.y, line.text, ink, font), 0) << line.text;
    // The frame of the same draw as the one on show shows the texts now.
    EXPECT_TRUE(shown(picture, 0) == drawnOver(0));
    EXPECT_FALSE(shown(picture, 0) == before);
    for (int scroll : {1, 233, 600, 720}) EXPECT_TRUE(shown(picture, scroll) == drawnOver(scroll)) << scroll;
    // Another handle of the same file has none of them.
    EXPECT_TRUE(shown(plain, 0) == before);

    // Restored, the picture is its file's again, also in a frame of the
    // same draw as the one on show; it can be written anew.
    shown(picture, 0);
    RestoreImage(picture);
    EXPECT_TRUE(shown(picture, 0) == before);
    ASSERT_EQ(DrawTextOnImage(picture, 40, 700, "Thank you", ink, font), 0);
    const std::vector<Colour> once = shown(picture, 600);
    EXPECT_FALSE(once == shown(plain, 600));

    // What cannot be written on: an invalid picture or font, one still loading.
    EXPECT_EQ(DrawTextOnImage(-1, 0, 0, "x", ink, font), -1);
    EXPECT_EQ(DrawTextOnImage(12345, 0, 0, "x", ink, font), -1);
    EXPECT_EQ(DrawTextOnImage(picture, 0, 0, "x", ink, -1), -1);
    std::string big = dir + "/big.bmp";
    WriteBigBmp(big, 1500, 1500);
    SetAsyncLoading(1);
    const int loading = LoadImageFile(big.c_str());
    SetAsyncLoading(0);
    if (IsLoading(loading) == 1) {
        EXPECT_EQ(DrawTextOnImage(loading, 0, 0, "x", ink, font), -1);
    }
    ASSERT_EQ(WaitForLoad(loading), 0);
}

// Direct3D 9 loses the back screen's pixels at a switch to full screen or a
// resize; a screen waiting on its picture does not draw it again, so the
// platform makes the picture again from its draws and paints the window.
TEST_F(SdlPresents, APictureTheRendererLostIsDrawnAgainAndShown) {
    int image = LoadImageFile(good.c_str());
    ASSERT_GE(image, 0);
    struct Case {
        const char* what;
        void (*draw)(int image);
    } cases[] = {
        {"a picture and a text",
         [](int image) {
             ClearScreen();
             DrawImage(100, 100, image, 0);
             DrawTextAt(20, 20, "Now Loading", 0xE1E1E1u);
             FlipScreen();
         }},
        {"a frame drawn over the last at part opacity",
         [](int image) {
             SetBlendMode(BlendAlpha, 128);
             DrawImage(120, 110, image, 0);
             DrawTextAt(20, 40, "HIGH", 0xE1E1E1u);
             SetBlendMode(BlendNone, 0);
             FlipScreen();
         }},
        {"more draws over one another than are kept",
         [](int image) {
             ClearScreen();
             for (int i = 0; i < 5000; ++i) {
                 DrawImage(100 + i % 7, 100, image, 0);
                 DrawTextAt(20 + i % 5, 20, i % 2 ? "EAT" : "BITE", 0xE1E1E1u);
             }
             FlipScreen();
         }},
    };
    for (const Case& c : cases) {
        c.draw(image);
        const std::vector<Colour> shown = SdlProbeScreen(FrontScreen);
        for (int deviceToo : {0, 1}) {
            NewPresents();
            SdlProbeLoseScreen(deviceToo);
            EXPECT_FALSE(SdlProbeScreen(BackScreen) == shown) << c.what;
            WaitMs(50);  // reads the window system's news
            EXPECT_TRUE(SdlProbeScreen(BackScreen) == shown) << c.what << ", device lost: " << deviceToo;
            EXPECT_GE(NewPresents(), 1) << c.what << ", device lost: " << deviceToo;
        }
    }
}

}  // namespace
