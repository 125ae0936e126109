// Gamepad play: the rule that moves the focus, the buttons as keys, the
// focus standing for the mouse over the targets of the frame on show, and
// the screens played with the pad alone (the whole matches are in
// vs_mode_test.cpp and story_mode_test.cpp).
#include <gtest/gtest.h>

#include "app/game.h"
#include "app/input.h"
#include "app/language.h"
#include "app/main_menu.h"
#include "app/modes.h"
#include "match_screen_bot.h"
#include "menu_fixture.h"

namespace {

using namespace matchtest;

// Three by two squares and a wide button under them.
const std::vector<GamepadRect> kLayout = {
    {0, 0, 50, 50},     {100, 0, 50, 50},   {200, 0, 50, 50},  {0, 100, 50, 50},
    {100, 100, 50, 50}, {200, 100, 50, 50}, {0, 200, 250, 50},
};

TEST(GamepadRule, GoesToTheNearestTargetThatWaySideStepsCountingDouble) {
    struct Case {
        const char* what;
        int from, direction, expected;
    } cases[] = {
        {"middle, up", 4, GamepadGoUp, 1},
        {"middle, down: the wide button", 4, GamepadGoDown, 6},
        {"middle, left", 4, GamepadGoLeft, 3},
        {"middle, right", 4, GamepadGoRight, 5},
        {"corner, up: nothing", 0, GamepadGoUp, -1},
        {"corner, left: nothing", 0, GamepadGoLeft, -1},
        {"corner, down: straight below, not the nearer diagonal", 0, GamepadGoDown, 3},
        {"wide button, up: the one above its middle", 6, GamepadGoUp, 4},
        {"wide button, right: the nearest on that side", 6, GamepadGoRight, 5},
        {"top right, right: nothing", 2, GamepadGoRight, -1},
        {"no direction", 4, GamepadGoNowhere, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, NextPadTarget(kLayout, kLayout[c.from], c.direction)) << c.what;
    EXPECT_EQ(-1, NextPadTarget({}, kLayout[0], GamepadGoRight));
}

class Gamepad : public MenuFixture {
protected:
    void TearDown() override {
        SetLanguage(LanguageJapanese);  // X on the title switched it
        MenuFixture::TearDown();
    }

    // A frame that tests the layout's rectangles, shown.
    static void ShowLayoutFrame() {
        ClearScreen();
        for (const GamepadRect& r : kLayout) AddPadTarget(r.x, r.y, r.w, r.h);
        FlipScreen();
    }
    static void Tap(int button) {
        script::SetPadButton(button, 1);
        script::SetPadButton(button, 0);
    }
    static std::pair<int, int> Pointer() {
        int x = 0, y = 0;
        GetMousePosition(&x, &y);
        return {x, y};
    }

};

TEST_F(Gamepad, ButtonsStandForTheirKeysAndAForTheLeftButton) {
    struct Case {
        int button, key;
        bool kept;  // for TakePress
    } cases[] = {
        {GamepadB, KeyEscape, true},
        {GamepadStart, KeySpace, true},
        {GamepadY, KeyV, true},
        {GamepadX, KeyL, true},
        {GamepadLeftShoulder, KeyPageUp, true},
        {GamepadRightShoulder, KeyPageDown, true},
        {GamepadBack, KeyControl, false},
    };
    for (const Case& c : cases) {
        script::SetPadButton(c.button, 1);
        EXPECT_EQ(1, IsKeyDown(c.key)) << c.key;
        EXPECT_EQ(c.kept ? c.key : -1, TakePress(&c.key, 1)) << c.key;
        script::SetPadButton(c.button, 0);
        EXPECT_EQ(0, IsKeyDown(c.key)) << c.key;
    }
    script::SetPadButton(GamepadA, 1);
    EXPECT_EQ(MouseLeft, GetMouseButtons() & MouseLeft);
    const int click = KeyLeftButton;
    EXPECT_EQ(KeyLeftButton, TakePress(&click, 1));
    EXPECT_EQ(0, GetMouseButtons());  // the press taken is spent until let go
    script::SetPadButton(GamepadA, 0);
    EXPECT_EQ(1, LastInputWasPad());
}

TEST_F(Gamepad, TheFocusStandsForTheMouseOverTheTargetsOnShowUntilTheMouseMoves) {
    script::MoveMouse(5, 300);
    ShowLayoutFrame();
    EXPECT_EQ(std::make_pair(5, 300), Pointer());  // the pad not used yet
    EXPECT_EQ(0, LastInputWasPad());

    Tap(GamepadRight);  // from the target nearest the top left
    EXPECT_EQ(std::make_pair(125, 25), Pointer());
    EXPECT_EQ(1, IsMouseInRect(100, 0, 50, 50));
    Tap(GamepadDown);
    EXPECT_EQ(std::make_pair(125, 125), Pointer());

    // The next frame tests the same rectangles: the focus stays. One that
    // lacks the focus's sends it to the target nearest.
    ShowLayoutFrame();
    EXPECT_EQ(std::make_pair(125, 125), Pointer());
    ClearScreen();
    AddPadTarget(0, 100, 50, 50);
    AddPadTarget(200, 0, 50, 50);
    FlipScreen();
    EXPECT_EQ(std::make_pair(25, 125), Pointer());

    // Held, the D-pad moves once, then again after a while, then steadily.
    ShowLayoutFrame();
    script::SetPadButton(GamepadRight, 1);
    EXPECT_EQ(std::make_pair(125, 125), Pointer());
    WaitMs(PadRepeatAfterMs - 50);
    EXPECT_EQ(std::make_pair(125, 125), Pointer());
    WaitMs(100);
    EXPECT_EQ(std::make_pair(225, 125), Pointer());
    script::SetPadButton(GamepadRight, 0);

    // A frame with no targets points at nothing.
    ClearScreen();
    FlipScreen();
    EXPECT_EQ(std::make_pair(-1, -1), Pointer());
    // Rectangles tested before a frame that begins afresh are not its.
    AddPadTarget(0, 0, 50, 50);
    ClearScreen();
    FlipScreen();
    EXPECT_TRUE(script::PadTargets().empty());

    // Keys name the keys in the hints again; the mouse also points again.
    script::TapKey(KeyReturn);
    EXPECT_EQ(0, LastInputWasPad());
    EXPECT_TRUE(script::PadPointing());
    script::MoveMouse(300, 200);
    EXPECT_FALSE(script::PadPointing());
    EXPECT_EQ(std::make_pair(300, 200), Pointer());
}

TEST_F(Gamepad, EveryMenuEntryIsReachedWithTheDPadAndA) {
    struct Case {
        const char* what;
        Spot entry;
        int unlocked, expected;
    } cases[] = {
        {"tutorial", {150, 75}, 0, MenuTutorial},
        {"story", {150, 135}, 0, MenuStory},
        {"VS", {150, 195}, 0, MenuVs},
        {"bonus", {150, 255}, 1, MenuBonus},
        {"records", {115, 309}, 1, MenuRecords},
    };
    for (const Case& c : cases) {
        script::Reset();
        StartGameState();
        g_menuBatchLoaded = 1;
        g_save.bonusUnlocked = c.unlocked;
        Bot bot;
        bot.usePad = true;
        bot.Attach();
        bot.Press(c.entry);
        RunMainMenu();
        script::OnPoll(nullptr);
        EXPECT_EQ(c.expected, g_menuChoice) << c.what;
        EXPECT_TRUE(script::PadPointing()) << c.what;
    }
}

TEST_F(Gamepad, BBacksOutOfTheMenu) {
    script::AtMs(100, [] { script::SetPadButton(GamepadB, 1); });
    script::AtMs(300, [] { script::CloseWindow(); });  // in case nothing reacts
    RunMainMenu();
    EXPECT_EQ(MenuEscape, g_menuChoice);
}

// The title names the language switch's key, or the pad's X once the pad
// is used; X switches as L does, and A goes on.
TEST_F(Gamepad, TheTitlesHintFollowsTheInputUsedLast) {
    script::AtMs(100, [] { script::SetPadButton(GamepadX, 1); });
    script::AtMs(150, [] { script::SetPadButton(GamepadX, 0); });
    script::AtMs(300, [] { script::TapKey(KeyH); });  // a key: the hint names L again
    script::AtMs(400, [] { script::SetPadButton(GamepadA, 1); });
    RunTitleScreen();
    EXPECT_EQ((std::vector<std::string>{"L: English", "X: English", "X: 日本語", "L: 日本語", "X: 日本語"}),
              script::Texts());
    EXPECT_FALSE(script::WindowClosed());
}

}  // namespace
