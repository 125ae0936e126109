// The bonus: the credits roll. A tall picture and the credit lines scroll up
// one pixel per frame to the title music, ending on "Thank you for playing!".
#include "extras/credits.h"

#include "app/assets.h"
#include "app/input.h"
#include "app/language.h"
#include "app/modes.h"
#include "platform/platform.h"

namespace {

enum { CreditFrames = 1521, CreditFrameWaitMs = 7, CreditLastFrameHoldMs = 1000 };

}  // namespace

const CreditLine kCreditLines[20] = {
    {230, 20, N_("Keldrum 製作")},
    {410, 0, N_("グラフィック関連")},
    {460, 20, N_("立ち絵：Keldrum 開発チーム")},
    {500, 20, N_("背景：Keldrum 開発チーム")},
    {540, 20, N_("エンディング絵：Keldrum 開発チーム")},
    {580, 20, N_("その他の絵・編集・画面構成：Keldrum 開発チーム")},
    {730, 0, N_("音楽関連")},
    {780, 20, N_("BGM：Keldrum 開発チーム（音源 FluidR3_GM）")},
    {820, 20, N_("BGM・効果音：Keldrum 開発チーム")},
    {860, 20, N_("システム音・効果音：Keldrum 開発チーム")},
    {900, 20, N_("効果音（MIDI）の音源：TimGM6mb")},
    {1050, 0, N_("システム・プログラム関連")},
    {1090, 20, N_("プログラム・構成：Keldrum 開発チーム")},
    {1140, 20, N_("デバッグ：Keldrum 開発チーム")},
    {1190, 20, N_("使用ライブラリ：SDL2（image・ttf・mixer）")},
    {1240, 20, N_("開発環境：GCC・CMake／フォント：VLゴシック")},
    {1390, 0, N_("シナリオ関連")},
    {1430, 20, N_("原作・世界観：Sorvane")},
    {1470, 20, N_("シナリオ：Keldrum 開発チーム")},
    {1770, 20, "Thank you for playing!"},
};

namespace {

// The lines written on the tall picture, once; false when it cannot be
// drawn on (a missing picture).
bool WriteLinesOnPicture(Colour colour) {
    for (const CreditLine& line : kCreditLines)
        if (DrawTextOnImage(g_assets.creditsRoll, line.x, line.baseY, Tr(line.text), colour, g_assets.creditsFont) != 0)
            return false;
    return true;
}

// Without the picture, the lines scroll on black, drawn in every frame.
void DrawLinesOnBlack(Colour colour, int scroll) {
    ClearScreen();
    for (const CreditLine& line : kCreditLines)
        DrawTextWithFont(line.x, line.baseY - scroll, Tr(line.text), colour, g_assets.creditsFont);
}

}  // namespace

void RunCreditsRoll() {
    PlaySoundHandle(g_assets.titleMusic, PlayLooped, 1);
    // The lines are written on the tall picture once, and the picture alone
    // scrolls; it is read again from its file afterwards, for the next roll
    // (in whichever language it is then).
    const Colour colour = MakeColor(25, 25, 25);
    const bool onPicture = WriteLinesOnPicture(colour);
    for (int i = 0; i < CreditFrames; ++i) {
        if (onPicture)
            DrawImage(0, -i, g_assets.creditsRoll, 1);
        else
            DrawLinesOnBlack(colour, i);
        if (IsKeyDown(KeyEscape)) break;  // this frame is not shown
        if (PumpMessages() == -1) {
            EndPlatform();
            ExitProgram(1);
        }
        // Fast-forward (Ctrl held): only every fourth frame is shown, so the
        // roll passes four times faster at the same frame rate.
        const int rate = FastForwardRate();
        if (rate > 1 && i % rate != 0 && i != CreditFrames - 1) continue;
        WaitMs(CreditFrameWaitMs);
        if (i == CreditFrames - 1) WaitMs(CreditLastFrameHoldMs);
        FlipScreen();
    }
    RestoreImage(g_assets.creditsRoll);
    StopSound(g_assets.titleMusic);
}
