// The plates over the turn screens' backdrop (the player's and the CPU's):
// the player's own number with, in a daily match, its day under it, and in
// the extra match the deadline once it is set.
#include "app/assets.h"
#include "app/colours.h"
#include "app/language.h"
#include "match/daily_number.h"
#include "match/match_screens.h"
#include "match/screen_layout.h"
#include "platform/platform.h"

namespace {

enum { TextLeft = 22, TextTop = 9 };

// The deadline plate sits right of the own-number plate, left of the board.
enum { DeadlinePlateX = 200 };

// The daily match's day: a line under the own-number plate, where the VS
// turn screens leave the backdrop bare.
const char* const kDailyLine = N_("今日の一問 %s");
enum { DailyLineX = 48, DailyLineY = 446 };

}  // namespace

void DrawOwnNumberPlate(ScreenLayout layout) {
    if (layout == LayoutVs && g_match.dailyMatch)
        DrawTextFormatAt(DailyLineX, DailyLineY, MakeColor(247, 218, 138), Tr(kDailyLine), g_daily.date);
    const int* n = g_match.playerSecret;
    // At practice the player hides no number.
    if (g_match.difficulty == DifficultyPractice || !IsDigit(n[0]) || !IsDigit(n[1]) || !IsDigit(n[2])) return;
    const ScreenPoint& at = kOwnNumberPlates[LayoutRow(layout)];
    DrawImage(at.x, at.y, g_assets.namePlate, 1);
    DrawTextFormatAt(at.x + TextLeft, at.y + TextTop, ColorLightText, Tr("あなたの数字 %d%d%d"), n[0], n[1], n[2]);
}

void DrawDeadlinePlate(ScreenLayout layout) {
    const MatchState& m = g_match;
    if (layout != LayoutStory || m.maskDeadlineTurn <= 0) return;
    // The player's calls that can still win: those of the turns before the
    // deadline's turn, less the ones already made (turnCount counts them).
    const int callsLeft = m.maskDeadlineTurn - 1 - m.turnCount;
    const ScreenPoint& at = kOwnNumberPlates[LayoutRow(LayoutStory)];
    const int x = DeadlinePlateX, y = at.y;
    DrawImage(x, y, g_assets.namePlate, 1);
    // Counted from now on every screen of the turn: on the CPU's screen the
    // player's call of this turn is behind, so "this turn" would be wrong.
    if (callsLeft >= 2) {
        DrawTextFormatAt(x + TextLeft, y + TextTop, ColorLightText, Tr("期限 あと%dターン"), callsLeft);
    } else {
        DrawTextAt(x + TextLeft, y + TextTop, callsLeft == 1 ? Tr("期限 あと1ターン") : Tr("期限切れ"), ColorLightText);
    }
}

void DrawDeadlineNotice(ScreenLayout layout) {
    const MatchState& m = g_match;
    // The deadline's own turn: the pad is still offered and the call is
    // answered, but even a hit loses, so say it where the player looks.
    if (layout != LayoutStory || m.maskDeadlineTurn <= 0 || m.turnCount != m.maskDeadlineTurn - 1) return;
    const TurnTextPlaces& places = kTurnTextPlaces[LayoutRow(LayoutStory)];
    DrawTextAt(places.refusal[0].x, places.refusal[0].y, Tr("マスカレードの期限切れ。"), ColorDarkText);
    DrawTextAt(places.refusal[1].x, places.refusal[1].y, Tr("もうコールしても勝てません"), ColorDarkText);
}
