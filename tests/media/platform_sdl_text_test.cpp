// The SDL platform's text: one line per call.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "platform_sdl_fixture.h"

namespace {

TEST_F(SdlPlatform, TextStaysOnOneLine) {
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
    DrawTextAt(10, 10, "Now Loading\nsecond", MakeColor(225, 225, 225));
    EXPECT_GT(litRows(10, 10, 40), 5);
    EXPECT_EQ(litRows(10, 40, 80), 0);

    ClearScreen();
    DrawTextFormatAt(10, 100, MakeColor(10, 200, 10), "スコアは%dでした。", 9290);
    EXPECT_GT(litRows(10, 100, 130), 5);

    std::string huge(5000, 'x');
    DrawTextFormatAt(10, 200, MakeColor(255, 255, 255), "%s", huge.c_str());  // cut, not overrun
    DrawTextAt(10, 300, "", MakeColor(255, 255, 255));
    DrawTextAt(10, 300, nullptr, MakeColor(255, 255, 255));

    int font = MakeFont(25, 7);
    ASSERT_GE(font, 0);
    EXPECT_EQ(IsLoading(font), 0);
    ClearScreen();
    DrawTextWithFont(10, 400, "Thank you for playing!", MakeColor(225, 225, 225), font);
    EXPECT_GT(litRows(10, 400, 440), 12);
    ClearScreen();
    DrawTextWithFont(10, 400, "nothing", MakeColor(225, 225, 225), -1);
    EXPECT_EQ(litRows(10, 400, 440), 0);

    // The same text drawn many times over costs one picture: this stays quick.
    Clock::time_point start = Clock::now();
    for (int i = 0; i < 2000; ++i) DrawTextAt(10, 10, "ボタンを選んでください", MakeColor(10, 10, 10));
    EXPECT_LT(SecondsSince(start), 2.0);

    // A story's worth of different lines: the pictures kept stay within
    // their bound, and the latest line still draws.
    for (int i = 0; i < 400; ++i) {
        ClearScreen();
        DrawTextFormatAt(10, 10, MakeColor(225, 225, 225), "%d: いくつもの場面のせりふが、一行ずつ次々に出てくる", i);
    }
    EXPECT_GT(SdlTextPicturesBytes(), 0u);
    EXPECT_LE(SdlTextPicturesBytes(), 4u * 1024 * 1024);
    EXPECT_GT(litRows(10, 10, 40), 5);
}

}  // namespace
