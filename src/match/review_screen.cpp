// The review of a match, opened from its result screen (VS and story alike)
// or from the records' list: one row per turn of the player with what it
// taught and the best call at the time.
#include <cstdio>

#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "match/match_review.h"
#include "match/match_screens.h"
#include "match/screen_layout.h"
#include "platform/platform.h"

namespace {

// The screen's own texts.
const char* const kReviewTitle = N_("対戦の振り返り");
const char* const kReviewLeave = N_("クリックかEnterで戻る");
const char* const kReviewPadLeave = N_("AかBで戻る");
const char* const kMarkNames[3] = {N_("最善"), N_("好手"), N_("悪手")};

struct ReviewColumn {
    int x;
    const char* heading;
};
// 手, call or item, answer, numbers possible before → after, bits gained,
// expected numbers left after the player's command, the best call with its
// expected numbers left, the mark.
// Each heading ends a space or more before the next column starts.
const ReviewColumn kReviewColumns[] = {
    {28, N_("手")},      {52, N_("コール")},    {106, N_("答え")},         {168, N_("候補")},
    {250, N_("情報量")}, {328, N_("期待残り")}, {400, N_("最善のコール")}, {556, N_("評価")},
};
// A past match's review names it between the title and the leave hint.
enum { ReviewCaptionX = 170 };
// Row n stands at 76 + 17 * n: row 20 lands at 416, but row 21 would land at 433 and run into the
// summary at 440.
enum { ReviewTitleY = 14, ReviewHeadingY = 49, ReviewFirstRowY = 76, ReviewRowStep = 17, ReviewSummaryY = 440 };

// The result screens' review button, by matchOutcome: at the bottom right,
// or where a result's picture leaves room for it (between the lose screen's
// fallen cards). The same pictures in both modes, so the same places.
struct ReviewButtonSpot {
    int outcome;
    ScreenPoint at;
};
const ReviewButtonSpot kReviewButtons[] = {
    {OutcomeCpuWon, {255, 428}},
    {OutcomePlayerWon, {470, 428}},
    {OutcomeDraw, {470, 428}},
};
enum { ReviewButtonWidth = 150, ReviewButtonHeight = 40 };

ScreenPoint ReviewButtonAt(int outcome) {
    for (const ReviewButtonSpot& b : kReviewButtons)
        if (b.outcome == outcome) return b.at;
    return kReviewButtons[0].at;
}

// The button names the key that opens the review, or the pad's button
// while the pad is played.
void DrawReviewButtonAt(ScreenPoint at, int forPad) {
    DrawImage(at.x, at.y, forPad ? g_assets.buttonReviewPad : g_assets.buttonReview, 1);
}

// Waits as for any result screen (a click, Enter or Escape made after it
// was shown); true when the press asks for the review: V, or a click on
// its button.
bool WaitResultOrReview(ScreenPoint button) {
    static const int fresh[] = {KeyLeftButton, KeyReturn, KeyV};
    static const int answers[] = {KeyLeftButton, KeyReturn, KeyEscape, KeyV};
    DropPresses(fresh, 3);
    int shownForPad = LastInputWasPad();
    for (;;) {
        if (LastInputWasPad() != shownForPad) {
            // Over the result on show: both pictures have the same shape.
            shownForPad = LastInputWasPad();
            DrawReviewButtonAt(button, shownForPad);
            FlipScreen();
        }
        const int key = TakePress(answers, 4);
        if (key != -1) {
            const bool review =
                key == KeyV ||
                (key == KeyLeftButton && IsMouseInRect(button.x, button.y, ReviewButtonWidth, ReviewButtonHeight) == 1);
            ScreenShown();  // whatever else was typed meanwhile is not for the next screen
            return review;
        }
        if (PumpMessages() == -1) return false;
    }
}

// Any mark other than best or good gets the reddish colour.
Colour MarkColour(int mark) {
    if (mark == ReviewBest) return MakeColor(240, 205, 110);
    if (mark == ReviewGood) return ColorLightText;
    return MakeColor(235, 130, 120);
}

void DrawReviewRow(int row, const ReviewTurn& t) {
    const int y = ReviewFirstRowY + ReviewRowStep * row;
    const ReviewCommand& c = t.command;
    char text[64];
    std::snprintf(text, sizeof text, "%d", row + 1);
    DrawTextAt(kReviewColumns[0].x, y, text, ColorLightText);
    if (c.code == LogCodeHighLow) {
        DrawTextAt(kReviewColumns[1].x, y, "H&L", ColorLightText);
        std::snprintf(text, sizeof text, "%c%c%c", c.hl[0], c.hl[1], c.hl[2]);
    } else if (c.code == LogCodeSlash) {
        DrawTextAt(kReviewColumns[1].x, y, "slash", ColorLightText);
        std::snprintf(text, sizeof text, "%d", c.slash);
    } else {
        char call[8];
        std::snprintf(call, sizeof call, "%03d", c.code);
        DrawTextAt(kReviewColumns[1].x, y, call, ColorLightText);
        std::snprintf(text, sizeof text, "%d-%d", c.eat, c.bite);
    }
    DrawTextAt(kReviewColumns[2].x, y, text, ColorLightText);
    std::snprintf(text, sizeof text, "%d→%d", t.before, t.after);
    DrawTextAt(kReviewColumns[3].x, y, text, ColorLightText);
    std::snprintf(text, sizeof text, Tr("%.1fビット"), t.bits);
    DrawTextAt(kReviewColumns[4].x, y, text, ColorLightText);
    std::snprintf(text, sizeof text, "%.1f", t.expectedLeft);
    DrawTextAt(kReviewColumns[5].x, y, text, ColorLightText);
    std::snprintf(text, sizeof text, Tr("%03d（%.1f）"), t.bestCall, t.bestExpectedLeft);
    DrawTextAt(kReviewColumns[6].x, y, text, ColorLightText);
    DrawTextAt(kReviewColumns[7].x, y, Tr(kMarkNames[t.mark]), MarkColour(t.mark));
}

}  // namespace

void DrawReviewScreen(const MatchReview& review, const char* caption) {
    DrawImage(0, 0, g_assets.recordsBack, 0);
    DrawTextAt(30, ReviewTitleY, Tr(kReviewTitle), ColorLightText);
    if (caption) DrawTextAt(ReviewCaptionX, ReviewTitleY, caption, MakeColor(247, 218, 138));
    DrawTextAt(466, ReviewTitleY, Tr(LastInputWasPad() ? kReviewPadLeave : kReviewLeave), ColorLightText);
    for (const ReviewColumn& c : kReviewColumns)
        DrawTextAt(c.x, ReviewHeadingY, Tr(c.heading), MakeColor(247, 218, 138));
    for (int row = 0; row < review.turnCount; ++row) DrawReviewRow(row, review.turns[row]);
    char summary[256];
    ReviewSummary(review, summary, sizeof summary);
    DrawTextAt(28, ReviewSummaryY, summary, MakeColor(247, 218, 138));
}

void RunReviewScreen(const ReviewCommand* commands, int count, const char* caption) {
    static MatchReview review;
    ReviewMatch(commands, count, &review);
    ClearScreen();
    ScreenShown();
    DrawReviewScreen(review, caption);
    FlipScreen();
    WaitClickOrEscape();
}

void DrawReviewButton(int outcome) { DrawReviewButtonAt(ReviewButtonAt(outcome), LastInputWasPad()); }

bool OfferReview(int outcome) {
    // Only a new click, Enter, Escape or V: digits typed ahead for the next
    // call must not hide the CPU's number.
    if (!WaitResultOrReview(ReviewButtonAt(outcome)) || !WindowIsOpen()) return false;
    static ReviewCommand commands[ReviewTurnCapacity];
    RunReviewScreen(commands, CommandsOfCurrentMatch(commands, ReviewTurnCapacity), nullptr);
    ScreenShown();
    return WindowIsOpen() != 0;
}
