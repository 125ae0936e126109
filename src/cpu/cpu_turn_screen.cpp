// The CPU's turn as the player sees it: the call, its answer and the board,
// held for a second.
#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "cpu/cpu.h"
#include "match/match_screens.h"
#include "match/screen_layout.h"
#include "platform/platform.h"

namespace {

void DrawVsCpuBackdrop() {
    // As the player's turn: the pad's tray, the board's frame and the panel
    // under the CPU's red call and answer.
    DrawVsPadBackdrop();
    DrawImage(388, 20, g_assets.boardFrame, 1);
    DrawImage(26, 192, g_assets.answerPanel, 1);
    DrawImage(50, 50, g_assets.enemyTurn, 1);
}

void DrawStoryCpuBackdrop() {
    DrawStoryTurnBackdrop();
    // The story panel is light paper for the player's dark texts; the CPU's
    // red call and answer get a dark band over it.
    DrawImage(26, 64, g_assets.enemyBand, 1);
}

// Backgrounds, indexed by ScreenLayout; the texts' places are in
// kCpuTurnTextPlaces (match/screen_layout.h).
void (*const kCpuTurnBackdrops[])() = {
    /* LayoutVs */ DrawVsCpuBackdrop,
    /* LayoutStory */ DrawStoryCpuBackdrop,
};

}  // namespace

int ResolveCpuCall(ScreenLayout layout) {
    Judgement j = LearnFromCpuCall();
    const int* call = g_match.cpu.cpuCall;
    const CpuTurnTextPlaces& at = kCpuTurnTextPlaces[LayoutRow(layout)];

    ClearScreen();
    kCpuTurnBackdrops[LayoutRow(layout)]();
    DrawOwnNumberPlate(layout);
    DrawDeadlinePlate(layout);
    DrawTextFormatAt(at.call.x, at.call.y, ColorCpuResult, Tr("相手のコール %d%d%d"), call[0], call[1], call[2]);
    DrawTextFormatAt(at.answer.x, at.answer.y, ColorCpuResult, "%dEAT-%dBITE", j.eat, j.bite);
    DrawHistoryBoard(layout);
    FlipScreen();
    WaitMsIfOpen(1000);
    return j.eat == 3 ? 1 : 0;
}
