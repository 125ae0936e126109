// Keyboard play: each key acts as the click on its button (the same refusals,
// each press counted once), Enter pages on, 1-4 choose menu entries and
// difficulties, and Ctrl hurries the fixed waits.
#include <gtest/gtest.h>

#include "app/game.h"
#include "app/input.h"
#include "app/main_menu.h"
#include "app/modes.h"
#include "match_screen_bot.h"
#include "menu_fixture.h"

namespace {

using namespace matchtest;

class Keyboard : public MenuFixture {
protected:
    // A key down from `ms` for `holdMs`.
    static void TapKey(long long ms, int key, int holdMs = 30) {
        script::AtMs(ms, [key] { script::SetKey(key, 1); });
        script::AtMs(ms + holdMs, [key] { script::SetKey(key, 0); });
    }

};

TEST_F(Keyboard, PadKeysPressTheButtonsTheModeOffers) {
    struct Case {
        const char* what;
        int key, mode, offered, expected;
    } cases[] = {
        {"7 for the secret", KeyDigit0 + 7, PadDigitsOnly, 0, 7},
        {"0 at the first press", KeyDigit0 + 0, PadFirstPress, 0, 0},
        {"9 at the next press", KeyDigit0 + 9, PadNextPress, 0, 9},
        {"H at the first press", KeyH, PadFirstPress, 0, ButtonHighLow},
        {"H at the next press", KeyH, PadNextPress, 0, ButtonNone},
        {"S at the first press", KeyS, PadFirstPress, 0, ButtonSlash},
        {"S for the secret", KeyS, PadDigitsOnly, 0, ButtonNone},
        {"Backspace at the next press", KeyBackspace, PadNextPress, 0, ButtonCancel},
        {"Backspace at the first press", KeyBackspace, PadFirstPress, 0, ButtonNone},
        {"C once offered", KeyC, PadFirstPress, 1, ButtonSpecial},
        {"C not offered", KeyC, PadFirstPress, 0, ButtonNone},
        {"C offered but at the next press", KeyC, PadNextPress, 1, ButtonNone},
        {"Enter is no pad button", KeyReturn, PadFirstPress, 1, ButtonNone},
    };
    script::MoveMouse(630, 470);  // over nothing
    for (const Case& c : cases) {
        g_match.cpuCloseCall = c.offered ? CloseCallMade : CloseCallNone;
        g_match.specialCommandEnabled = 1;
        script::SetKey(c.key, 1);
        EXPECT_EQ(c.expected, HitTestNumberPad(c.mode)) << c.what;
        script::SetKey(c.key, 0);
    }
    // A press of the mouse on a button comes first.
    Spot one = PadButtonSpot(1);
    script::MoveMouse(one.x, one.y);
    script::SetButtons(MouseLeft);
    script::SetKey(KeyDigit0 + 2, 1);
    EXPECT_EQ(1, HitTestNumberPad(PadDigitsOnly));
}

// A key held down is one press: the next digit is read only once it is let go.
TEST_F(Keyboard, SecretEntryCountsAHeldKeyOnce) {
    TapKey(50, KeyDigit0 + 5, 700);
    TapKey(900, KeyDigit0 + 1);
    TapKey(1200, KeyDigit0 + 2);
    EXPECT_EQ(0, EnterPlayerSecret(LayoutVs));
    EXPECT_EQ(5, g_match.playerSecret[0]);
    EXPECT_EQ(1, g_match.playerSecret[1]);
    EXPECT_EQ(2, g_match.playerSecret[2]);
    EXPECT_EQ(0u, TextsNamed("同じ数字を２つ以上入力しないでください").size());
}

// Every key press counts once, in the order made: a key typed ahead while
// the last answer was shown, two presses between two reads, a press made
// before the last one was let go; and a key still held from the last call
// is not read again.
TEST_F(Keyboard, EveryKeyPressCountsOnceInOrder) {
    g_match.difficulty = DifficultyNormal;
    g_match.bills = 4;
    TapKey(100, KeyDigit0 + 1);
    TapKey(200, KeyDigit0 + 2);
    TapKey(300, KeyDigit0 + 3, 1500);  // held into the next turn
    EXPECT_EQ(CommandCall, ReadPlayerTurn(LayoutVs));
    EXPECT_EQ(123, g_match.playerCallLog.entries[0].number);
    ASSERT_LT(script::NowMs(), 700);

    TapKey(700, KeyDigit0 + 4);  // typed ahead while the answer is shown
    WaitMs(800 - script::NowMs());
    script::AtMs(1000, [] {
        script::TapKey(KeyDigit0 + 5);  // pressed and let go between two reads,
        script::TapKey(KeyDigit0 + 6);  // twice
    });
    EXPECT_EQ(CommandCall, ReadPlayerTurn(LayoutVs));
    EXPECT_EQ(456, g_match.playerCallLog.entries[1].number);

    TapKey(1300, KeyDigit0 + 7, 100);
    TapKey(1350, KeyDigit0 + 8, 100);  // down before 7 is let go
    TapKey(1400, KeyDigit0 + 9, 100);
    EXPECT_EQ(CommandCall, ReadPlayerTurn(LayoutVs));
    EXPECT_EQ(789, g_match.playerCallLog.entries[2].number);
    EXPECT_EQ(3, g_match.playerCallLog.count);
    EXPECT_LT(script::NowMs(), 1800);  // 3, still held, was never read again
}

// The pad shows a digit on the frame after its press, while it is still
// held, not once it is let go.
TEST_F(Keyboard, ThePadShowsADigitOnTheFrameAfterItsPress) {
    g_match.difficulty = DifficultyNormal;
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "clicked" : "typed");
        script::ClearLogs();
        const long long pressAt = script::NowMs() + 100, releaseAt = pressAt + 400;
        if (mouse) {
            Spot three = PadButtonSpot(3);
            script::ClickAt(pressAt, three.x, three.y, 400);
        } else {
            TapKey(pressAt, KeyDigit0 + 3, 400);
        }
        script::AtMs(releaseAt + 300, [] { script::CloseWindow(); });
        ReadPlayerTurn(LayoutVs);
        int framesAfterPress = 0;
        long long shownAt = -1;
        for (const auto& d : script::Draws()) {
            if (d.op == script::Op::Flip && d.timeMs >= pressAt) ++framesAfterPress;
            if (d.op == script::Op::Text && d.name == "3" && d.x == 100 && d.y == 200) {
                shownAt = d.timeMs;
                break;
            }
        }
        ASSERT_GE(shownAt, 0);
        EXPECT_LE(framesAfterPress, 1);
        EXPECT_LT(shownAt, releaseAt);
        script::Reset();
        StartGameState();
        g_match.difficulty = DifficultyNormal;
    }
}

TEST_F(Keyboard, MenuNumberKeysChooseTheShownEntries) {
    struct Case {
        const char* what;
        int key, unlocked, escapeToo, expected;
    } cases[] = {
        {"1 tutorial", KeyDigit0 + 1, 0, 0, MenuTutorial},
        {"2 story", KeyDigit0 + 2, 0, 0, MenuStory},
        {"3 VS", KeyDigit0 + 3, 0, 0, MenuVs},
        {"4 bonus once unlocked", KeyDigit0 + 4, 1, 0, MenuBonus},
        {"4 while the bonus is locked", KeyDigit0 + 4, 0, 0, 0},
        {"5 is no entry", KeyDigit0 + 5, 1, 0, 0},
        {"a key and Escape in one pass: the key wins", KeyDigit0 + 2, 0, 1, MenuStory},
    };
    for (const Case& c : cases) {
        script::Reset();
        StartGameState();
        g_menuBatchLoaded = 1;
        g_save.bonusUnlocked = c.unlocked;
        script::AtMs(100, [c] {
            script::SetKey(c.key, 1);
            if (c.escapeToo) script::SetKey(KeyEscape, 1);
        });
        script::AtMs(300, [] { script::CloseWindow(); });  // in case nothing reacts
        RunMainMenu();
        EXPECT_EQ(c.expected, g_menuChoice) << c.what;
    }
}

TEST_F(Keyboard, MenuWaitsOutTheEnterThatLeftTheTitle) {
    script::SetKey(KeyReturn, 1);
    script::SetKey(KeyDigit0 + 3, 1);  // held from the title: not a choice yet
    script::AtMs(200, [] { script::SetKey(KeyDigit0 + 3, 0); });
    script::AtMs(250, [] { script::SetKey(KeyReturn, 0); });
    TapKey(400, KeyDigit0 + 1);
    RunMainMenu();
    EXPECT_EQ(MenuTutorial, g_menuChoice);
    EXPECT_GE(script::NowMs(), 400);
}

TEST_F(Keyboard, DifficultyKeysAfterTheMenuKeyIsLetGo) {
    // The 3 that chose VS mode is still down when the match begins.
    script::SetKey(KeyDigit0 + 3, 1);
    script::AtMs(300, [] { script::SetKey(KeyDigit0 + 3, 0); });
    TapKey(500, KeyDigit0 + 4);
    script::AtMs(800, [] { script::SetKey(KeyEscape, 1); });  // leaves at the secret entry
    EXPECT_EQ(-1, RunVsMatch());
    EXPECT_EQ(DifficultyHard, g_match.difficulty);
}

TEST_F(Keyboard, EnterPagesOnLikeAClick) {
    // Held on entry: waited out, then a new press is needed.
    script::SetKey(KeyReturn, 1);
    script::AtMs(100, [] { script::SetKey(KeyReturn, 0); });
    TapKey(300, KeyReturn);
    EXPECT_EQ(0, WaitClickOrEscape());
    EXPECT_GE(script::NowMs(), 300);

    // Alone on the title screen (which, as with the button, does not wait
    // for a key still held to be let go).
    script::SetKey(KeyReturn, 0);
    script::ClearLogs();
    long long from = script::NowMs();
    TapKey(from + 200, KeyReturn);
    RunTitleScreen();
    EXPECT_GE(script::NowMs(), from + 200);
    EXPECT_FALSE(script::WindowClosed());
}

TEST_F(Keyboard, CtrlMakesFixedWaitsPassFourTimesFaster) {
    struct Case {
        const char* what;
        int waitMs;
        long long ctrlFrom, ctrlTo;  // virtual ms after the start; -1: never
        long long expected;
    } cases[] = {
        {"no Ctrl", 1000, -1, -1, 1000},
        {"Ctrl held throughout", 1000, 0, 100000, 250},
        {"Ctrl from half way", 1000, 500, 100000, 500 + 125},
        {"Ctrl for the first 100 ms", 1000, 0, 100, 100 + 600},
        {"a 1 ms wait with Ctrl", 1, 0, 100000, 1},
    };
    for (const Case& c : cases) {
        script::Reset();
        if (c.ctrlFrom == 0) script::SetKey(KeyControl, 1);
        if (c.ctrlFrom > 0) script::AtMs(c.ctrlFrom, [] { script::SetKey(KeyControl, 1); });
        if (c.ctrlTo >= 0) script::AtMs(c.ctrlTo, [] { script::SetKey(KeyControl, 0); });
        long long start = script::NowMs();
        WaitMsIfOpen(c.waitMs);
        // The check of the window is one poll; the wait is in slices, so
        // the change of pace shows within one slice.
        EXPECT_NEAR(static_cast<double>(c.expected), static_cast<double>(script::NowMs() - start - 1),
                    c.ctrlFrom > 0 || (c.ctrlTo > 0 && c.ctrlTo < 100000) ? FastForwardSliceMs : 0)
            << c.what;
    }
}

}  // namespace
