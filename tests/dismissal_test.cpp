// What ends a screen that waits for the player (result screens, scene and
// tutorial pages, a command's picture): only a click, Enter or Escape
// pressed after the screen was shown. Keys typed ahead, and a key or button
// still held from the screen before, never end it.
#include <gtest/gtest.h>

#include <functional>

#include "app/modes.h"
#include "extras/tutorial.h"
#include "match_screen_bot.h"
#include "story/scene.h"

namespace {

using namespace matchtest;

class Dismissal : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = EnterScratchFolder(SaveTextFor(0));
        StartGameState();
    }
    void TearDown() override {
        script::OnPoll(nullptr);
        script::Reset();
        LeaveScratchFolder(dir_);
    }
    ScratchFolder dir_;
};

// The time of the first draw of a text, or -1.
long long TimeOfText(const std::string& text) {
    for (const auto& d : script::Draws())
        if (d.op == script::Op::Text && d.name == text) return d.timeMs;
    return -1;
}

const ScenePage kPages[] = {
    {.portraits = {Opponent(&g_assets.tomineNeutral)},
     .speaker = "Tomine",
     .lines = {"一行目", "二行目▼"},
     .lineDelayMs = 100},
    {.lines = {"次のページ▼"}},
};

// A screen as the player meets it. `run` shows it and waits (-1: Escape
// left the scene); `ended` tells, once the window has been closed at
// CloseAtMs, whether the player's input ended it before that.
struct ScreenCase {
    const char* name;
    std::function<int()> run;
    std::function<bool()> ended;
};

const long long CloseAtMs = 3000;

bool PageTwoBeforeClose() {
    long long t = TimeOfText("次のページ▼");
    return t >= 0 && t < CloseAtMs;
}

std::vector<ScreenCase> Screens() {
    return {
        {"scene page", [] { return PlayScene(SceneOf(kPages), -1); }, PageTwoBeforeClose},
        {"tutorial page", [] { return RunTutorial(); },
         [] {
             long long t = TimeOfText(TutorialScene.pages[1].lines[0]);
             return t >= 0 && t < CloseAtMs;
         }},
        {"VS result",
         [] {
             g_match.difficulty = DifficultyEasy;
             g_match.matchOutcome = OutcomePlayerWon;
             ShowVsResult();
             return 0;
         },
         [] { return script::NowMs() < CloseAtMs; }},
        {"command picture",
         [] {
             CommandCutIn(g_assets.sayaneCut, g_assets.sayaneCommand, nullptr, 100, nullptr);
             return 0;
         },
         [] { return script::NowMs() < CloseAtMs; }},
    };
}

// When the input is given: before the screen is shown (typed ahead or held
// from the screen before), or once the screen waits.
enum When { Before, HeldFromBefore, OnceWaiting };

struct InputCase {
    const char* name;
    When when;
    std::function<void()> give;
    bool ends;
};

const InputCase kInputs[] = {
    {"a click", OnceWaiting, [] { script::SetButtons(MouseLeft); }, true},
    {"a quick click between two reads", OnceWaiting, [] { script::TapButton(); }, true},
    {"Enter", OnceWaiting, [] { script::SetKey(KeyReturn, 1); }, true},
    {"Escape", OnceWaiting, [] { script::SetKey(KeyEscape, 1); }, true},
    {"a digit", OnceWaiting, [] { script::SetKey(KeyDigit0 + 3, 1); }, false},
    {"H", OnceWaiting, [] { script::SetKey(KeyH, 1); }, false},
    {"the space bar", OnceWaiting, [] { script::TapKey(KeySpace); }, false},
    {"the right button", OnceWaiting, [] { script::SetButtons(MouseRight); }, false},
    {"digits typed ahead", Before,
     [] {
         for (int d : {3, 4, 5}) script::TapKey(KeyDigit0 + d);
     },
     false},
    {"Enter typed ahead", Before, [] { script::TapKey(KeyReturn); }, false},
    {"Escape typed ahead", Before, [] { script::TapKey(KeyEscape); }, false},
    {"a click made before", Before, [] { script::TapButton(); }, false},
    {"Escape held from before", HeldFromBefore, [] { script::SetKey(KeyEscape, 1); }, false},
    {"Enter held from before", HeldFromBefore, [] { script::SetKey(KeyReturn, 1); }, false},
    {"the button held from before", HeldFromBefore, [] { script::SetButtons(MouseLeft); }, false},
};

TEST_F(Dismissal, OnlyANewClickEnterOrEscapeEndsAWaitingScreen) {
    for (const ScreenCase& screen : Screens()) {
        for (const InputCase& input : kInputs) {
            SCOPED_TRACE(std::string(screen.name) + ", " + input.name);
            script::Reset();
            StartGameState();
            g_tutorialShotsLoaded = 0;
            if (input.when == HeldFromBefore) {
                // The press ended the screen before, which took it.
                input.give();
                static const int any[] = {KeyLeftButton, KeyReturn, KeyEscape};
                TakePress(any, 3);
            } else if (input.when == Before) {
                input.give();
            } else {
                script::AtMs(1500, input.give);
            }
            script::AtMs(CloseAtMs, [] { script::CloseWindow(); });
            int result = screen.run();
            EXPECT_EQ(input.ends, result == -1 || screen.ended());
        }
    }
}

// Escape pressed while a page's lines still appear leaves the scene once
// they are all drawn; a click then does not end the page (Escape pressed on
// a result screen, where it counts as a click, is another matter: it is
// taken there and ends nothing more).
TEST_F(Dismissal, EscapeDuringAPagesLinesLeavesButAClickThenDoesNot) {
    script::AtMs(30, [] { script::SetKey(KeyEscape, 1); });
    EXPECT_EQ(-1, PlayScene(SceneOf(kPages), -1));
    EXPECT_EQ(1, CountTexts("二行目▼"));

    script::Reset();
    StartGameState();
    script::ClickAt(30, 0, 0, 20);
    script::AtMs(CloseAtMs, [] { script::CloseWindow(); });
    EXPECT_EQ(0, PlayScene(SceneOf(kPages), -1));
    EXPECT_FALSE(PageTwoBeforeClose());
}

}  // namespace
