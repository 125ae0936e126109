// The match bot itself: on frames it does not recognise it gives up after a
// bounded run, says what it saw and closes the window, so a test whose
// screens changed fails at once instead of running on.
#include <gtest/gtest.h>

#include "match_screen_bot.h"

namespace {

using namespace matchtest;

// A screen unknown to the bot, flipped until the window closes (or maxFrames);
// a click every clickEvery frames when that is above 0. Gives the frames shown.
int ShowUnknownScreen(int maxFrames, int clickEvery) {
    int frames = 0;
    while (frames < maxFrames && PumpMessages() != -1) {
        ClearScreen();
        DrawTextAt(40, 60, "a screen of its own", 0);
        FlipScreen();
        ++frames;
        if (clickEvery > 0 && frames % clickEvery == 0) script::SetButtons(MouseLeft);
    }
    return frames;
}

TEST(MatchScreenBot, GivesUpOnARunOfUnknownFramesOnlyWithoutPresses) {
    struct Case {
        int clickEvery;
        bool givesUp;
    } cases[] = {{0, true}, {50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clickEvery);
        script::Reset();
        Bot bot;
        bot.unknownFrameLimit = 100;
        bot.Attach();
        testing::internal::CaptureStderr();
        const int frames = ShowUnknownScreen(1000, c.clickEvery);
        const std::string said = testing::internal::GetCapturedStderr();
        script::OnPoll(nullptr);
        EXPECT_EQ(c.givesUp, bot.gaveUp);
        EXPECT_EQ(c.givesUp, script::WindowClosed());
        if (c.givesUp) {
            EXPECT_EQ(100, frames);
            EXPECT_NE(std::string::npos, said.find("text (40, 60) \"a screen of its own\"")) << said;
        } else {
            EXPECT_EQ(1000, frames);
            EXPECT_EQ("", said);
        }
    }
    script::Reset();
}

}  // namespace
