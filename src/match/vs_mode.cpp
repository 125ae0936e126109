// VS mode: one match against the nameless CPU at a chosen difficulty.
#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "app/modes.h"
#include "app/save_file.h"
#include "cpu/cpu.h"
#include "match/match_screens.h"
#include "platform/platform.h"

namespace {

enum { VsPadTop = 10, VsStartBills = 4, VsTurnLimit = 20 };

struct DifficultyButton {
    int value;
    const int* image;
    int top;
    const char* hoverText;
    int hoverX, hoverY;
};

enum { DifficultyButtonX = 210, DifficultyButtonWidth = 200, DifficultyButtonHeight = 50 };

// Each hover text goes on one line under the buttons, above the prompt, so
// it stays on the pad's tray and off the history board at its right.
enum { HoverTextX = 40, HoverTextY = 320 };
const DifficultyButton kDifficultyButtons[] = {
    {DifficultyPractice, &g_assets.buttonPractice, 50, N_("(相手が出てこない練習用)"), HoverTextX, HoverTextY},
    {DifficultyEasy, &g_assets.buttonEasy, 110, N_("(相手が勝つことはほぼ無い)"), HoverTextX, HoverTextY},
    {DifficultyNormal, &g_assets.buttonNormal, 170, N_("(そんなに強くはない)"), HoverTextX, HoverTextY},
    {DifficultyHard, &g_assets.buttonHard, 230, N_("(たまに作った本人も負ける)"), HoverTextX, HoverTextY},
};

bool MouseOver(const DifficultyButton& b) {
    return IsMouseInRect(DifficultyButtonX, b.top, DifficultyButtonWidth, DifficultyButtonHeight) == 1;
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


}  // namespace

void ShowVsResult() {
    const MatchState& m = g_match;
    for (const ResultScreen& r : kResultScreens) {
        if (r.outcome != m.matchOutcome) continue;
        const bool practice = m.difficulty == DifficultyPractice;
        const int score = MatchScore(m.bills, m.turnCount);
        ScreenShown();
        DrawImage(0, 0, *r.image, 0);
        StopSound(g_assets.vsMusic);
        if (const char* line = practice ? r.practiceLine : r.line) DrawTextFormatAt(100, 370, ColorDarkText, Tr(line), score);
        PlayMusicFile(r.music, PlayInBackground);
        if (m.matchOutcome == OutcomePlayerWon) {
            if (m.difficulty == DifficultyHard && score > g_save.hardHighScore) g_save.hardHighScore = score;
            WriteSaveFile();
        }
        DrawTextFormatAt(100, 350, ColorDarkText, practice ? Tr("ナンバーは%d%d%dでした。") : Tr("相手のナンバーは%d%d%dでした。"),
                         m.cpuSecret[0], m.cpuSecret[1], m.cpuSecret[2]);
        // Only a new click, Enter or Escape: digits typed ahead for the next
        // call must not hide the CPU's number.
        WaitClickOrEscape();
    }
}

int SelectDifficulty() {
    g_match.difficulty = DifficultyNone;
    SetDrawTarget(BackScreen);
    for (;;) {
        if (IsKeyDown(KeyEscape) || SpacePause() == -1) {
            SetDrawTarget(FrontScreen);
            return -9;
        }
        SetDrawTarget(BackScreen);
        // Not cleared: drawn at 225 over the last frame, a hover text fades out.
        DrawImage(0, 0, g_assets.plainBack, 0);
        DrawTextAt(40, 360, Tr("難易度を選択してください"), ColorLightText, 0);
        for (const DifficultyButton& b : kDifficultyButtons) {
            if (MouseOver(b)) {
                SetBlendMode(BlendAlpha, 255);
                DrawTextAt(b.hoverX, b.hoverY, Tr(b.hoverText), ColorLightText, 0);
            } else {
                SetBlendMode(BlendAlpha, 130);
            }
            DrawImage(DifficultyButtonX, b.top, *b.image, 1);
        }
        if (GetMouseButtons() & MouseLeft) {
            for (const DifficultyButton& b : kDifficultyButtons) {
                if (MouseOver(b)) {
                    g_match.difficulty = b.value;
                    break;
                }
            }
        }
        if (g_match.difficulty == DifficultyNone) {
            for (const DifficultyButton& b : kDifficultyButtons) {
                if (IsKeyDown(KeyDigit0 + b.value)) {
                    g_match.difficulty = b.value;
                    break;
                }
            }
        }
        SetBlendMode(BlendAlpha, 225);
        FlipScreen();
        if (g_match.difficulty != DifficultyNone || !WindowIsOpen()) {
            SetDrawTarget(FrontScreen);
            DropPresses(nullptr, 0);  // the key that chose is not the secret's first digit
            return 0;
        }
    }
}

int RunVsMatch() {
    MatchState& m = g_match;
    WaitButtonRelease();
    m.padTop = VsPadTop;
    DrawImage(0, 0, g_assets.plainBack, 0);
    ResetMatch();
    PlaySoundHandle(g_assets.menuMusic, PlayInBackground, 1);

    if (SelectDifficulty() == -9) {
        StopSound(g_assets.menuMusic);
        return -1;
    }
    PlaySoundHandle(g_assets.choiceSound, PlayAndWait, 1);
    ChooseCpuSecret();
    if (m.difficulty != DifficultyPractice && EnterPlayerSecret(LayoutVs) == -9) {
        StopSound(g_assets.menuMusic);
        return -1;
    }
    StopSound(g_assets.menuMusic);
    m.bills = VsStartBills;
    PlaySoundHandle(g_assets.vsMusic, PlayInBackground, 1);
    if (!WindowIsOpen()) return 0;

    while (m.matchOutcome == OutcomeRunning) {
        if (SpacePause() == -1) {
            StopSound(g_assets.vsMusic);
            return -1;
        }
        int command = ReadPlayerTurn(LayoutVs);
        m.turnCount += 1;
        m.commandKind = command;
        if (command == -9) {
            StopSound(g_assets.vsMusic);
            return -1;
        }
        if (ResolvePlayerCommand(LayoutVs) == 1) m.matchOutcome = OutcomePlayerWon;
        if (m.difficulty != DifficultyPractice) {
            ChooseCpuCall();
            if (m.matchOutcome != OutcomePlayerWon && ResolveCpuCall(LayoutVs) == 1)
                m.matchOutcome = OutcomeCpuWon;
        }
        if (m.turnCount > VsTurnLimit) m.matchOutcome = OutcomeDraw;
        if (m.matchOutcome == OutcomeRunning) {
            if (!WindowIsOpen()) return 0;
            continue;
        }
        SetDrawTarget(FrontScreen);
        ShowVsResult();
    }
    return 0;
}
