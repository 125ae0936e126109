// The number pad: which button a press lands on in each mode, the hover
// highlight, the command buttons each mode offers and the seal overlay.
#include <gtest/gtest.h>

#include "match_screen_bot.h"

namespace {

using namespace matchtest;

// Fixture for tests that set g_match and g_assets directly, script the mouse, then check either
// what HitTestNumberPad answers or what DrawNumberPad left in the draw log.
class NumberPad : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder and its save come first, so the game state is built with them in place;
        // TearDown goes the other way round.
        dir_ = EnterScratchFolder(SaveTextFor(0));
        StartGameState();
    }
    void TearDown() override {
        script::Reset();
        LeaveScratchFolder(dir_);
    }

    ScratchFolder dir_;
};

// One press and its expected answer. The mode is a plain int so that rows can also pass values
// that no pad mode has, such as 7.
struct HitCase {
    const char* what;
    int padTop, x, y, mode;
    int offered;  // 1: the special command is offered
    int buttons;
    int expected;
};

// The digit rows pin a grid that starts at x 50 and padTop: columns are 65 apart, rows 90 apart,
// and a button spans 55 by 80 with both edges included. With padTop 10, 0 sits in the fifth column
// of the second row, so its far corner is 50 + 4*65 + 55 = 365 and 10 + 90 + 80 = 180. The lower
// rows pin which command wins where the special command and cancel overlap.
const HitCase kHitCases[] = {
    {"top-left corner of 1", 10, 50, 10, PadDigitsOnly, 0, MouseLeft, 1},
    {"bottom-right corner of 1", 10, 105, 90, PadDigitsOnly, 0, MouseLeft, 1},
    {"gap between 1 and 2", 10, 110, 50, PadDigitsOnly, 0, MouseLeft, ButtonNone},
    {"just right of 1", 10, 106, 50, PadFirstPress, 0, MouseLeft, ButtonNone},
    {"left edge of 2", 10, 115, 50, PadNextPress, 0, MouseLeft, 2},
    {"left of the pad", 10, 49, 10, PadDigitsOnly, 0, MouseLeft, ButtonNone},
    {"gap between the rows", 10, 50, 95, PadDigitsOnly, 0, MouseLeft, ButtonNone},
    {"top of 6", 10, 50, 100, PadDigitsOnly, 0, MouseLeft, 6},
    {"0 ends the second row", 10, 365, 180, PadDigitsOnly, 0, MouseLeft, 0},
    {"5 ends the first row", 10, 310, 10, PadDigitsOnly, 0, MouseLeft, 5},
    {"0 in the story's lower pad", 200, 320, 300, PadDigitsOnly, 0, MouseLeft, 0},
    {"old position in the lower pad", 200, 50, 10, PadDigitsOnly, 0, MouseLeft, ButtonNone},
    {"HIGH&LOW at first press", 10, 100, 225, PadFirstPress, 0, MouseLeft, ButtonHighLow},
    {"HIGH&LOW absent for digits only", 10, 100, 225, PadDigitsOnly, 0, MouseLeft, ButtonNone},
    {"HIGH&LOW absent at next press", 10, 100, 225, PadNextPress, 0, MouseLeft, ButtonNone},
    {"slash corner at first press", 10, 260, 260, PadFirstPress, 0, MouseLeft, ButtonSlash},
    {"slash absent at next press", 10, 200, 225, PadNextPress, 0, MouseLeft, ButtonNone},
    {"past the special command's right edge", 10, 365, 210, PadFirstPress, 1, MouseLeft, ButtonNone},
    {"cancel reaches x 370", 10, 365, 210, PadNextPress, 1, MouseLeft, ButtonCancel},
    {"special command when offered", 10, 360, 210, PadFirstPress, 1, MouseLeft, ButtonSpecial},
    {"special command not offered", 10, 360, 210, PadFirstPress, 0, MouseLeft, ButtonNone},
    {"overlap answers cancel at next press", 10, 270, 190, PadNextPress, 1, MouseLeft, ButtonCancel},
    {"unknown mode offers digits only", 10, 100, 225, 7, 1, MouseLeft, ButtonNone},
    {"unknown mode still has digits", 10, 50, 10, 0, 0, MouseLeft, 1},
    {"right button only", 10, 60, 30, PadDigitsOnly, 0, MouseRight, ButtonNone},
    {"no button", 10, 60, 30, PadFirstPress, 0, 0, ButtonNone},
};

TEST_F(NumberPad, HitTestFindsTheButtonUnderThePress) {
    for (const HitCase& c : kHitCases) {
        g_match.padTop = c.padTop;
        g_match.cpuCloseCall = c.offered ? CloseCallMade : CloseCallNone;
        // Held at 1 for every row, so the offered column alone decides whether the special command
        // is there.
        g_match.specialCommandEnabled = 1;
        script::MoveMouse(c.x, c.y);
        script::SetButtons(c.buttons);
        EXPECT_EQ(c.expected, HitTestNumberPad(c.mode)) << c.what;
    }
}

TEST_F(NumberPad, SpecialCommandNeedsBothFlags) {
    script::MoveMouse(300, 210);
    script::SetButtons(MouseLeft);
    struct {
        // The -1 row shows that a nonzero close call is not enough: only 1 together with the
        // enabled flag offers the command.
        int closeCall, enabled, expected;
    } cases[] = {{1, 1, ButtonSpecial}, {-1, 1, ButtonNone}, {0, 1, ButtonNone}, {1, 0, ButtonNone}};
    for (const auto& c : cases) {
        g_match.cpuCloseCall = static_cast<CloseCall>(c.closeCall);
        g_match.specialCommandEnabled = c.enabled;
        EXPECT_EQ(c.expected, HitTestNumberPad(PadFirstPress));
        // Without this, the image count below would include frames drawn for earlier rows.
        script::ClearLogs();
        DrawNumberPad(PadFirstPress);
        // Drawing has to follow the same condition as the hit test, so that a button is visible
        // exactly when it answers.
        EXPECT_EQ(c.expected == ButtonSpecial ? 1 : 0, CountImages("media/starveil.png"));
    }
}

// The images each mode draws, in order, and the alpha each is drawn with.
TEST_F(NumberPad, DrawsEachModesButtonsWithTheHoverHighlight) {
    // No list holds media/starveil.png, so the test relies on SetUp leaving the special command
    // not offered.
    struct ModeCase {
        int mode;
        std::vector<std::string> commandImages;
    } cases[] = {
        {PadDigitsOnly, {}},
        {PadFirstPress, {"media/slash.png", "media/highlow.png"}},
        {PadNextPress, {"media/cancel.png"}},
    };
    // The third column starts at 50 + 2*65 = 180 and ends at 235, so x 200 is inside it.
    script::MoveMouse(200, 40);  // over 3
    for (const ModeCase& c : cases) {
        script::ClearLogs();
        DrawNumberPad(c.mode);
        std::vector<std::string> images;
        for (const auto& d : script::Draws()) {
            if (d.op != script::Op::Image) continue;
            images.push_back(d.name);
            EXPECT_EQ(d.name == "media/3.png" ? 255 : 128, d.blend) << d.name;
            EXPECT_EQ(1, d.transparent);
        }
        std::vector<std::string> expected = {"media/1.png", "media/2.png", "media/3.png", "media/4.png", "media/5.png",
                                             "media/6.png", "media/7.png", "media/8.png", "media/9.png", "media/0.png"};
        expected.insert(expected.end(), c.commandImages.begin(), c.commandImages.end());
        EXPECT_EQ(expected, images) << "mode " << c.mode;
        // The alpha must be back at full, or whatever is drawn after the pad would come out half
        // transparent.
        EXPECT_EQ(255, script::CurrentBlend());
    }
}

TEST_F(NumberPad, HoveredCommandButtonIsOpaque) {
    script::MoveMouse(320, 225);  // cancel
    DrawNumberPad(PadNextPress);
    // Stays -1 if the cancel image is never drawn, so a missing button fails the check too.
    int cancelBlend = -1;
    for (const auto& d : script::Draws())
        if (d.op == script::Op::Image && d.name == "media/cancel.png") cancelBlend = d.blend;
    EXPECT_EQ(255, cancelBlend);
}

TEST_F(NumberPad, RuledOutDigitsCarryTheSealAndStillAnswer) {
    g_match.padTop = 200;
    // Indexed by the digit itself, not by its place on the pad, where 0 comes last.
    g_match.digitRuledOut[4] = 1;
    g_match.digitRuledOut[0] = 1;
    // Far from every button, so the seals' full alpha cannot come from the hover highlight.
    script::MoveMouse(700, 700);
    DrawNumberPad(PadFirstPress);
    std::vector<std::pair<int, int>> seals;
    for (const auto& d : script::Draws()) {
        if (d.op == script::Op::Image && d.name == "media/huinn.png") {
            seals.push_back({d.x, d.y});
            EXPECT_EQ(255, d.blend);
        }
    }
    // Seals follow pad order, 4 before 0, at each button's top-left corner: 4 is at 50 + 3*65 =
    // 245 in the first row, 0 at 50 + 4*65 = 310 and 200 + 90 = 290.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{245, 200}, {310, 290}}), seals);
    // Seals come after every button.
    EXPECT_EQ("media/huinn.png", script::Draws().back().name);

    script::MoveMouse(250, 210);
    script::SetButtons(MouseLeft);
    EXPECT_EQ(4, HitTestNumberPad(PadDigitsOnly));
}

TEST_F(NumberPad, MissingImagesDrawNothingButPressesStillWork) {
    g_assets.digits[1] = -1;
    g_assets.seal = -1;
    // Digit 1 is ruled out so that a seal is due, and its absence comes from the missing image
    // alone.
    g_match.digitRuledOut[1] = 1;
    DrawNumberPad(PadDigitsOnly);
    EXPECT_EQ(0, CountImages("media/1.png"));
    EXPECT_EQ(0, CountImages("media/huinn.png"));
    script::MoveMouse(60, 20);
    script::SetButtons(MouseLeft);
    EXPECT_EQ(1, HitTestNumberPad(PadDigitsOnly));
}

}  // namespace
