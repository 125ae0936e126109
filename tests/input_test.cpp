// Mouse rectangles, click waits and the space-bar pause.
#include <gtest/gtest.h>

#include "app/assets.h"
#include "app/input.h"
#include "platform/script_platform.h"
#include "shell_fixture.h"

namespace {

// Drives blocking input calls on a scripted clock: a test sets what is held at the start,
// schedules later changes with AtMs, then makes the call, and the clock afterwards shows which
// event ended it. The changes have to be scheduled first, as the call returns only once something
// ends it. The fixture loads a placeholder as the pause overlay, which the tests find by name
// among the draws.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = EnterScratchDir();
        ResetAssets();
        WriteFileText("media/ru_ru2.png", "placeholder");
        g_assets.pauseOverlay = LoadImageFile("media/ru_ru2.png");
    }
    void TearDown() override { LeaveScratchDir(dir_); }
    ScratchDir dir_;
};

// The rectangle spans x 50 to 250 and y 50 to 100: 50 + 200 = 250 is still inside, 251 is not.
TEST_F(InputTest, MouseInRectIncludesBothEdges) {
    struct Case {
        int x, y, inside;
    } cases[] = {
        {50, 50, 1}, {250, 100, 1}, {150, 75, 1}, {251, 100, 0}, {49, 75, 0}, {250, 101, 0}, {100, 49, 0},
    };
    for (const Case& c : cases) {
        script::MoveMouse(c.x, c.y);
        EXPECT_EQ(IsMouseInRect(50, 50, 200, 50), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(InputTest, WaitClickOrEscapeWithEscapeHeldReturnsAtOnce) {
    script::SetKey(KeyEscape, 1);
    EXPECT_EQ(WaitClickOrEscape(), -1);
    EXPECT_LE(script::NowMs(), 2);
}

TEST_F(InputTest, WaitClickOrEscapeNeedsANewPress) {
    script::SetButtons(MouseLeft);                     // held on entry
    script::AtMs(100, [] { script::SetButtons(0); });  // released
    script::AtMs(300, [] { script::SetButtons(MouseLeft); });
    EXPECT_EQ(WaitClickOrEscape(), 0);
    // An earlier return would mean the button held on entry was taken for the click.
    EXPECT_GE(script::NowMs(), 300);
}

// The same value as for a click, so a caller has to check the window itself to tell the two apart.
TEST_F(InputTest, WaitClickOrEscapeGivesZeroWhenTheWindowCloses) {
    script::AtMs(50, [] { script::CloseWindow(); });
    EXPECT_EQ(WaitClickOrEscape(), 0);
}

TEST_F(InputTest, WaitClickOrEscapeSeesEscapeWhileWaiting) {
    script::AtMs(40, [] { script::SetKey(KeyEscape, 1); });
    EXPECT_EQ(WaitClickOrEscape(), -1);
}

TEST_F(InputTest, SpacePauseWithoutSpaceDoesNothing) {
    EXPECT_EQ(SpacePause(), 0);
    EXPECT_TRUE(ImageDrawsOf("media/ru_ru2.png").empty());
}

TEST_F(InputTest, SpacePauseTwoTapsResumeOnTheSecondRelease) {
    script::SetKey(KeySpace, 1);
    script::AtMs(50, [] { script::SetKey(KeySpace, 0); });
    script::AtMs(500, [] { script::SetKey(KeySpace, 1); });
    script::AtMs(600, [] { script::SetKey(KeySpace, 0); });
    EXPECT_EQ(SpacePause(), 1);
    // The second press at 500 does not resume yet; its release at 600 does.
    EXPECT_GE(script::NowMs(), 600);
    auto overlay = ImageDrawsOf("media/ru_ru2.png");
    // One draw for the whole pause, not one per frame.
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_EQ(script::Draws()[overlay[0]].transparent, 1);
    // Shown at once, over what was on show.
    ASSERT_GT(script::Draws().size(), overlay[0] + 1);
    EXPECT_EQ(script::Draws()[overlay[0] + 1].op, script::Op::Flip);
}

TEST_F(InputTest, SpacePauseHoldingAndReleasingKeepsThePause) {
    script::SetKey(KeySpace, 1);
    script::AtMs(2000, [] { script::SetKey(KeySpace, 0); });
    // Released at 2 s: still paused at 5 s, when Escape leaves it.
    script::AtMs(5000, [] { script::SetKey(KeyEscape, 1); });
    EXPECT_EQ(SpacePause(), -1);
    EXPECT_GE(script::NowMs(), 5000);
}

TEST_F(InputTest, SpacePauseEscapeAtEachStepReturnsMinusOne) {
    for (long long escapeAt : {20LL, 300LL, 700LL}) {
        // The times are absolute, so each round starts from a reset script. 20 falls within the
        // first press, 300 between the two, and 700 in the second, which is still held.
        script::Reset();
        g_assets.pauseOverlay = LoadImageFile("media/ru_ru2.png");
        script::SetKey(KeySpace, 1);
        script::AtMs(100, [] { script::SetKey(KeySpace, 0); });
        script::AtMs(500, [] { script::SetKey(KeySpace, 1); });
        script::AtMs(escapeAt, [] { script::SetKey(KeyEscape, 1); });
        EXPECT_EQ(SpacePause(), -1) << "Escape at " << escapeAt;
    }
}

TEST_F(InputTest, SpacePauseEndsTheProgramWhenTheWindowCloses) {
    script::SetKey(KeySpace, 1);
    script::AtMs(100, [] { script::SetKey(KeySpace, 0); });
    script::AtMs(300, [] { script::CloseWindow(); });
    // The window closes at 300, while the pause waits for a second press; ExitStatusOf hands back
    // the exit status, so the checks below can still run.
    int status = ExitStatusOf([] { SpacePause(); });
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(script::EndPlatformCalled());
}

}  // namespace
