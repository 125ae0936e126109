// VS mode: one match against the nameless CPU at a chosen difficulty.
#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "app/modes.h"
#include "app/records.h"
#include "app/save_file.h"
#include "cpu/cpu.h"
#include "match/daily_number.h"
#include "match/match_screens.h"
#include "match/screen_layout.h"
#include "platform/platform.h"

namespace {

enum { VsPadTop = 10, VsStartBills = 4, VsTurnLimit = 20 };

struct DifficultyButton {
    int value;
    const int* image;
    int row;  // its place: DifficultyButtonRect (match/screen_layout.h)
    const char* hoverText;
    int hoverX, hoverY;
};

// Each hover text goes on one line under the prompt, clear of the daily
// number's button, which stands where the line above the prompt would run.
enum { HoverTextX = 40, HoverTextY = 400 };
const DifficultyButton kDifficultyButtons[] = {
    {DifficultyPractice, &g_assets.buttonPractice, 1, N_("(相手が出てこない練習用)"), HoverTextX, HoverTextY},
    {DifficultyEasy, &g_assets.buttonEasy, 2, N_("(相手が勝つことはほぼ無い)"), HoverTextX, HoverTextY},
    {DifficultyNormal, &g_assets.buttonNormal, 3, N_("(そんなに強くはない)"), HoverTextX, HoverTextY},
    {DifficultyHard, &g_assets.buttonHard, 4, N_("(たまに作った本人も負ける)"), HoverTextX, HoverTextY},
};

// The daily number's entry, under the four levels (key 5).
const DifficultyButton kDailyButton = {DailyDifficulty, &g_assets.buttonDaily, 5, N_("(毎日変わる一日一問)"), HoverTextX,
                                       HoverTextY};
const char* const kDailyTakenText = N_("(今日は挑戦済み。また明日)");
enum { DailyKey = KeyDigit0 + 5 };

// The daily's share text went to the clipboard: said inside the result's box,
// right of its second line, which is short or empty.
const char* const kDailyCopiedText = N_("共有用にコピーしました");
enum { CopiedTextX = 330, CopiedTextY = 370 };

bool MouseOver(const DifficultyButton& b) {
    const ScreenRect r = DifficultyButtonRect(b.row);
    return IsMouseInRect(r.x, r.y, r.width, r.height) == 1;
}

// The result screens, by matchOutcome. The line at (100, 370) takes the score.
struct ResultScreen {
    int outcome;
    const int* image;
    const char* music;
    const char* practiceLine;  // nullptr: none
    const char* line;
};
const ResultScreen kResultScreens[] = {
    {OutcomeCpuWon, &g_assets.youLose, "media/lose.mid", nullptr, nullptr},
    {OutcomePlayerWon, &g_assets.youWin, "media/win.mid", N_("スコアは%dでした。"), N_("スコアは%dでした。")},
    {OutcomeDraw, &g_assets.drawResult, "media/lose.mid", N_("20ターン以内に数を特定しましょう"),
     N_("引き分けです。20ターン以内に決着をつけましょう")},
};

// Drawn again after each look at the review.
void DrawVsResult(const ResultScreen& r, bool copied) {
    const MatchState& m = g_match;
    const bool practice = m.difficulty == DifficultyPractice;
    DrawImage(0, 0, *r.image, 0);
    if (const char* line = practice ? r.practiceLine : r.line)
        DrawTextFormatAt(100, 370, ColorDarkText, Tr(line), MatchScore(m.bills, m.turnCount));
    DrawTextFormatAt(100, 350, ColorDarkText,
                     practice ? Tr("ナンバーは%d%d%dでした。") : Tr("相手のナンバーは%d%d%dでした。"), m.cpuSecret[0],
                     m.cpuSecret[1], m.cpuSecret[2]);
    if (copied) DrawTextAt(CopiedTextX, CopiedTextY, Tr(kDailyCopiedText), ColorDarkText);
    DrawReviewButton(r.outcome);
    FlipScreen();
}

}  // namespace

void ShowVsResult() {
    const MatchState& m = g_match;
    for (const ResultScreen& r : kResultScreens) {
        if (r.outcome != m.matchOutcome) continue;
        ScreenShown();
        StopSound(g_assets.vsMusic);
        PlayMusicFile(r.music, PlayInBackground);
        const int score = MatchScore(m.bills, m.turnCount);
        const bool counts = m.difficulty == DifficultyHard && !m.dailyMatch;
        if (m.matchOutcome == OutcomePlayerWon && counts && score > g_save.hardHighScore) g_save.hardHighScore = score;
        const bool copied = m.dailyMatch && SetClipboardText(DailyShareText(g_daily.date).c_str()) == 0;
        DrawVsResult(r, copied);
        // The writes (the save's two syncs; the history's full sync, and a
        // wait while another copy holds the file) come once the result is on show.
        if (m.matchOutcome == OutcomePlayerWon) WriteSaveFile();
        FinishRecordedMatch(m.matchOutcome);
        while (OfferReview(m.matchOutcome)) DrawVsResult(r, copied);
    }
}

namespace {

// The daily entry of the difficulty screen: shown dimmed and closed once
// the day's try is taken.
void DrawDailyEntry(bool open) {
    const DifficultyButton& b = kDailyButton;
    if (MouseOver(b)) {
        SetBlendMode(BlendAlpha, 255);
        DrawTextAt(b.hoverX, b.hoverY, Tr(open ? b.hoverText : kDailyTakenText), ColorLightText);
    }
    SetBlendMode(BlendAlpha, open && MouseOver(b) ? 255 : open ? 130 : 60);
    DrawImage(DifficultyButtonRect(b.row).x, DifficultyButtonRect(b.row).y, *b.image, 1);
}

bool DailyEntryPicked(bool open) {
    if (!open) return false;
    return ((GetMouseButtons() & MouseLeft) && MouseOver(kDailyButton)) || IsKeyDown(DailyKey);
}

}  // namespace

static const int kLevelKeys[] = {KeyDigit0 + 1, KeyDigit0 + 2, KeyDigit0 + 3, KeyDigit0 + 4};

ScreenResult SelectDifficulty() {
    g_match.difficulty = DifficultyNone;
    const std::string today = DailyDate();
    const bool dailyOpen = !g_daily.forcedDate.empty() || !DailyTaken(today.c_str());
    // Level keys typed before the screen was shown (the menu's own key) do
    // not choose a level.
    DropPresses(kLevelKeys, 4);
    for (;;) {
        if (IsKeyDown(KeyEscape)) return ScreenMatchLeft;
        const PauseResult pause = SpacePause();
        if (pause == PauseLeft) return ScreenMatchLeft;
        if (pause == PauseResumed) {
            // The pause's picture goes at once rather than fading out.
            SetBlendMode(BlendAlpha, 255);
            DrawImage(0, 0, g_assets.plainBack, 0);
            SetBlendMode(BlendAlpha, 225);
        }
        // Not cleared: drawn at 225 over the last frame, a hover text fades out.
        DrawImage(0, 0, g_assets.plainBack, 0);
        DrawTextAt(40, 360, Tr("難易度を選択してください"), ColorLightText);
        for (const DifficultyButton& b : kDifficultyButtons) {
            if (MouseOver(b)) {
                SetBlendMode(BlendAlpha, 255);
                DrawTextAt(b.hoverX, b.hoverY, Tr(b.hoverText), ColorLightText);
            } else {
                SetBlendMode(BlendAlpha, 130);
            }
            DrawImage(DifficultyButtonRect(b.row).x, DifficultyButtonRect(b.row).y, *b.image, 1);
        }
        DrawDailyEntry(dailyOpen);
        if (GetMouseButtons() & MouseLeft) {
            for (const DifficultyButton& b : kDifficultyButtons) {
                if (MouseOver(b)) {
                    g_match.difficulty = b.value;
                    break;
                }
            }
        }
        if (g_match.difficulty == DifficultyNone) {
            // Taken from the kept presses, so the press that chose is spent
            // and never reaches the secret entry's pad as its first digit.
            const int typed = TakePress(kLevelKeys, 4);
            for (const DifficultyButton& b : kDifficultyButtons) {
                if (typed == KeyDigit0 + b.value) {
                    g_match.difficulty = b.value;
                    break;
                }
            }
        }
        if (g_match.difficulty == DifficultyNone && DailyEntryPicked(dailyOpen)) BeginDailyMatch(today.c_str());
        SetBlendMode(BlendAlpha, 225);
        FlipScreen();
        if (g_match.difficulty != DifficultyNone || !WindowIsOpen()) {
            DropPresses(nullptr, 0);  // the key that chose is not the secret's first digit
            return ScreenDone;
        }
    }
}

ScreenResult RunVsMatch() {
    MatchState& m = g_match;
    WaitButtonRelease();
    m.padTop = VsPadTop;
    DrawImage(0, 0, g_assets.plainBack, 0);
    ResetMatch();
    PlaySoundHandle(g_assets.menuMusic, PlayInBackground, 1);

    if (SelectDifficulty() == ScreenMatchLeft) {
        StopSound(g_assets.menuMusic);
        return ScreenBackedOut;
    }
    PlaySoundHandle(g_assets.choiceSound, PlayAndWait, 1);
    ChooseCpuSecret();
    if (m.difficulty != DifficultyPractice && EnterPlayerSecret(LayoutVs) == ScreenMatchLeft) {
        StopSound(g_assets.menuMusic);
        return ScreenBackedOut;
    }
    StopSound(g_assets.menuMusic);
    // A day replayed with --daily-date keeps its first try in the records.
    if (!m.dailyMatch) {
        BeginRecordedMatch(RecordModeVs, m.difficulty, nullptr);
    } else if (!DailyTaken(g_daily.date)) {
        NoteDailyTry(g_daily.date);
        BeginRecordedMatch(RecordModeDaily, m.difficulty, g_daily.date);
    }
    m.bills = VsStartBills;
    PlaySoundHandle(g_assets.vsMusic, PlayInBackground, 1);
    if (!WindowIsOpen()) return ScreenClosed;

    while (m.matchOutcome == OutcomeRunning) {
        if (SpacePause() == PauseLeft) {
            StopSound(g_assets.vsMusic);
            FinishRecordedMatch(RecordAbandoned);
            return ScreenBackedOut;
        }
        int command = ReadPlayerTurn(LayoutVs);
        m.turnCount += 1;
        m.commandKind = command;
        if (command == ScreenMatchLeft) {
            StopSound(g_assets.vsMusic);
            FinishRecordedMatch(RecordAbandoned);
            return ScreenBackedOut;
        }
        if (ResolvePlayerCommand(LayoutVs) == 1) m.matchOutcome = OutcomePlayerWon;
        NoteItemAnswer();
        if (m.difficulty != DifficultyPractice) {
            ChooseCpuCall();
            if (m.matchOutcome != OutcomePlayerWon && ResolveCpuCall(LayoutVs) == 1) m.matchOutcome = OutcomeCpuWon;
        }
        if (m.turnCount > VsTurnLimit) m.matchOutcome = OutcomeDraw;
        if (m.matchOutcome == OutcomeRunning) {
            if (!WindowIsOpen()) {
                FinishRecordedMatch(RecordAbandoned);
                return ScreenClosed;
            }
            continue;
        }
        ShowVsResult();
    }
    return ScreenDone;
}
