// The call history board at the right of the match screens.
#include "app/assets.h"
#include "app/colours.h"
#include "app/language.h"
#include "match/item_rules.h"
#include "match/match_screens.h"
#include "match/screen_layout.h"
#include "platform/platform.h"

namespace {

// The columns' places are in match/screen_layout.h.
enum {
    PlayerColumnX = BoardPlayerColumnX,
    CpuColumnX = BoardCpuColumnX,
    HeadingY = BoardHeadingY,
    FirstRowY = BoardFirstRowY,
    RowStep = BoardRowStep,
};

// Rows answered against a number the CPU has since replaced are drawn faded
// (still 5:1 on the paper), with a rule under the last of them; two CPU
// calls of one turn are joined by a bracket right of their rows.
enum { FadedRowOpacity = 160, RuleWidth = 5, BracketX = 542 };

// Backing picture and text colour, indexed by ScreenLayout.
struct BoardStyle {
    const int* backing;  // nullptr: none
    const Colour* colour;
};
const BoardStyle kBoardStyles[] = {
    /* LayoutVs */ {nullptr, &ColorLightText},
    /* LayoutStory */ {&g_assets.boardBacking, &ColorDarkText},
};

void DrawCallRow(int x, int y, Colour colour, int call, int eat, int bite) {
    // A call with hundreds digit 0 is kept as a two-digit number: show its 0.
    DrawTextFormatAt(x, y, colour, call <= 100 ? "0%d %d-%d" : "%d %d-%d", call, eat, bite);
}

void DrawPlayerRow(int i, Colour colour) {
    const MatchState& m = g_match;
    int y = FirstRowY + RowStep * i;
    const CallEntry& e = m.playerCallLog.entries[i];
    if (const ItemRule* item = ItemOfKind(e.kind)) {
        item->drawBoardRow(PlayerColumnX, y, colour);
    } else {
        DrawCallRow(PlayerColumnX, y, colour, e.number, e.answer.eat, e.answer.bite);
    }
}

// A rule two pixels thick across the player's column, on the paper's line
// above row i: the stroke of a box-drawing line lies at half the glyph's height.
void DrawRuleAbove(int i, Colour colour) {
    const int y = FirstRowY + RowStep * i - RowStep / 2 - 2;
    for (int thick = 0; thick < 2; ++thick)
        for (int k = 0; k < RuleWidth; ++k) DrawTextAt(PlayerColumnX - 4 + 16 * k, y + thick, "─", colour);
}

void DrawPlayerColumn(Colour colour) {
    const MatchState& m = g_match;
    int i = 0;
    if (m.oldNumberRows > 0) {
        SetBlendMode(BlendAlpha, FadedRowOpacity);
        for (; i < m.oldNumberRows && i < m.playerCallLog.count; ++i) DrawPlayerRow(i, colour);
        SetBlendMode(BlendAlpha, 255);
        DrawRuleAbove(i, colour);
    }
    for (; i < m.playerCallLog.count; ++i) DrawPlayerRow(i, colour);
}

bool IsShownCpuRow(int j) {
    const MatchState& m = g_match;
    return j >= 0 && j < m.cpuCallLog.count && m.cpuCallLog.entries[j].answer.eat != -1;
}

void DrawExtraCallBracket(Colour colour) {
    const int first = g_match.extraCallRow - 1;
    if (!IsShownCpuRow(first) || !IsShownCpuRow(first + 1)) return;
    const int y = FirstRowY + RowStep * first;
    DrawTextAt(BracketX, y, "┐", colour);
    DrawTextAt(BracketX, y + RowStep / 2, "│", colour);
    DrawTextAt(BracketX, y + RowStep, "┘", colour);
}

}  // namespace

void DrawHistoryBoard(ScreenLayout layout) {
    const MatchState& m = g_match;
    if (m.boardFrozen == BoardFrozen) {
        DrawImage(kBoardOrigin.x, kBoardOrigin.y, g_assets.ice, 1);
        return;
    }
    const BoardStyle& style = kBoardStyles[LayoutRow(layout)];
    if (style.backing) DrawImage(kBoardOrigin.x, kBoardOrigin.y, *style.backing, 1);
    const Colour colour = *style.colour;

    DrawTextAt(PlayerColumnX, HeadingY, Tr("Player"), colour);
    DrawPlayerColumn(colour);

    if (m.difficulty != DifficultyPractice) DrawTextAt(CpuColumnX, HeadingY, Tr("Enemy"), colour);
    for (int j = 0; IsShownCpuRow(j); ++j) {
        const CallEntry& e = m.cpuCallLog.entries[j];
        DrawCallRow(CpuColumnX, FirstRowY + RowStep * j, colour, e.number, e.answer.eat, e.answer.bite);
    }
    if (m.extraCallRow > 0) DrawExtraCallBracket(colour);
}
