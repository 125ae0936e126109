// The SDL platform's drawing: pictures with their transparency and opacity,
// and the screens saved as pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "platform_sdl_fixture.h"

namespace {

TEST_F(SdlPlatform, ImagesHonourTransparencyAndOpacity) {
    int image = LoadImageFile(good.c_str());
    ASSERT_GE(image, 0);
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

TEST_F(SdlPlatform, ScreensSaveAsPicturesAndTextMeasuresAsDrawn) {
    int image = LoadImageFile(good.c_str());
    ASSERT_GE(image, 0);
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
    // A line without Japanese is drawn in the proportional face: its narrow
    // letters take less than the game face's half-width cells, in the
    // default font and in a made one alike; a line with Japanese keeps the
    // game face's cells throughout.
    EXPECT_LT(SdlTextWidth("iiii", -1), 2 * one);
    EXPECT_EQ(SdlTextWidth("iiiiあ", -1), 3 * one);
    const int made = MakeFont(32, 6);
    ASSERT_NE(made, -1);
    EXPECT_LT(SdlTextWidth("iiii", made), SdlTextWidth("ああ", made));
}

}  // namespace
