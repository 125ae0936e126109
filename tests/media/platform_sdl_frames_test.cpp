// The SDL platform's draw targets and recorded frames: what the front
// screen shows after selections, clears, flips and fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "platform_sdl_fixture.h"

namespace {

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

// A tall picture with texts on it, scrolled a screenful and more up and
// then down again (as the credits roll scrolls): every frame shown is the
// same, pixel for pixel, as that frame drawn draw by draw on the front.
TEST_F(SdlPlatform, AScrolledPictureWithTextsShowsEachFrameAsDrawn)
{
    const int width = 640, height = 1700, screenHeight = 480;
    const std::string tall = dir + "/tall.png";
    const std::vector<unsigned char> png = NoisePng(width, height);
    WriteFile(tall, png.data(), png.size());
    const int picture = WaitForLoad(LoadImageFile(tall.c_str()));
    ASSERT_GE(picture, 0);
    const int font = MakeFont(25, 7);
    struct Line {
        int x, y;
        const char* text;
    };
    // Lines near the picture's top and bottom, and one running off its right.
    const Line lines[] = {{20, 5, "スタッフ"}, {0, 460, "Thank you"}, {500, 950, "幅の広い行がはみ出す"},
                          {20, 1450, "最後から二番目"}, {40, 1680, "最後"}};
    auto draw = [&](int offset) {
        ClearScreen();
        DrawImage(0, -offset, picture, 1);
        for (const Line& line : lines)
            DrawTextWithFont(line.x, line.y - offset, line.text, MakeColor(25, 25, 25), font);
    };
    // Up in strides that end on the picture's last screenful, then back down.
    std::vector<int> offsets;
    for (int offset = 0; offset < height - screenHeight; offset += 61) offsets.push_back(offset);
    offsets.push_back(height - screenHeight);
    for (int offset = height - screenHeight - 1; offset >= 0; offset -= 89) offsets.push_back(offset);

    std::vector<std::vector<Colour>> shown;
    SetDrawTarget(BackScreen);
    for (int offset : offsets) {
        draw(offset);
        FlipScreen();
        shown.push_back(SdlProbeScreen(FrontScreen));
    }
    SetDrawTarget(FrontScreen);
    for (size_t k = 0; k < offsets.size(); ++k) {
        draw(offsets[k]);
        EXPECT_TRUE(SdlProbeScreen(FrontScreen) == shown[k]) << "offset " << offsets[k];
    }
}

}  // namespace
