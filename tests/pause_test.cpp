// The space-bar pause over the match screens: its picture lies over what the
// player was looking at, and the screen comes back as it was.
#include <gtest/gtest.h>

#include "app/modes.h"
#include "match_screen_bot.h"

namespace {

using namespace matchtest;

const char* const kOverlay = "media/ru_ru2.png";

// Taps the space bar twice once `when` holds: the first press is held until
// the pause picture is up, then released, pressed and released again.
struct PauseTapper {
    std::function<bool(const Picture&)> when;
    size_t scanned = 0;  // draw log records read so far
    Picture looking;     // on show when the space bar went down
    Picture behind;      // under the pause picture
    Picture after;       // the first frame shown after the pause
    enum { Waiting, Held, Resuming, Done } state = Waiting;

    void OnPoll() {
        const auto& draws = script::Draws();
        if (scanned > draws.size()) scanned = 0;
        bool flipped = false;
        for (; scanned < draws.size(); ++scanned) flipped = flipped || draws[scanned].op == script::Op::Flip;
        const Picture& shown = script::ShownPicture();
        if (state == Held && flipped && !shown.empty() && shown.back().name == kOverlay) {
            behind.assign(shown.begin(), shown.end() - 1);
            state = Resuming;
            long long now = script::NowMs();
            script::AtMs(now + 50, [] { script::SetKey(KeySpace, 0); });
            script::AtMs(now + 100, [] { script::SetKey(KeySpace, 1); });
            script::AtMs(now + 150, [] { script::SetKey(KeySpace, 0); });
        } else if (state == Resuming && flipped) {
            after = shown;
            state = Done;
        }
        // Not in the middle of a click: the frame on show stays the one to come back.
        if (state == Waiting && (script::HeldButtons() & MouseLeft) == 0 && when(shown)) {
            looking = shown;
            script::SetKey(KeySpace, 1);
            state = Held;
        }
    }
};

struct PauseCase {
    const char* screen;
    const char* shows;  // a picture the screen under the pause has
    std::function<bool(const Picture&)> when;
    bool comesBack;  // the next frame after the pause is the same picture
};

bool FrontHasText(const Picture& m, const std::string& text) {
    for (const auto& d : m)
        if (d.op == script::Op::Text && d.name == text) return true;
    return false;
}

// A frame not faded over the one before it (the first frame of a screen may
// be drawn over the last one of the screen before).
bool SteadyFrame(const Picture& m) {
    if (m.empty()) return false;
    for (const auto& d : m)
        if (d.op == script::Op::Image && d.x == 0 && d.y == 0 && d.blend != 255) return false;
    return true;
}

std::string Describe(const Picture& p) {
    std::string out;
    for (const auto& d : p)
        out += std::to_string(static_cast<int>(d.op)) + " " + d.name + " " + std::to_string(d.x) + "," +
               std::to_string(d.y) + " blend " + std::to_string(d.blend) + "\n";
    return out;
}

class PauseOverScreens : public ::testing::Test {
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

    void Check(const PauseTapper& tap, const PauseCase& c) {
        ASSERT_EQ(PauseTapper::Done, tap.state) << c.screen;
        EXPECT_TRUE(Shows(tap.looking, c.shows)) << c.screen;
        EXPECT_TRUE(SamePicture(tap.looking, tap.behind)) << c.screen << ": the pause hid what was on show";
        if (c.comesBack) {
            EXPECT_TRUE(SamePicture(tap.looking, tap.after)) << c.screen << ": not as it was\n"
                                                             << Describe(tap.looking) << "--\n"
                                                             << Describe(tap.after);
        }
    }

    ScratchFolder dir_;
};

TEST_F(PauseOverScreens, VsMatchScreens) {
    const PauseCase cases[] = {
        {"difficulty", "media/H.png", [](const Picture& m) { return FrontHasText(m, "難易度を選択してください"); },
         false},
        {"secret entry", "media/back.png",
         [](const Picture& m) { return g_match.turnCount == 0 && SteadyFrame(m) && FrontHasText(m, "0"); }, true},
        {"player's turn", "media/back.png",
         [](const Picture& m) { return g_match.turnCount == 2 && SteadyFrame(m) && Shows(m, "media/1.png"); }, true},
        {"CPU's turn", "media/enemyturn.png",
         [](const Picture& m) { return g_match.turnCount == 2 && Shows(m, "media/enemyturn.png"); }, false},
    };
    for (const PauseCase& c : cases) {
        StartGameState();
        script::SetTimeSeconds(1700000000);
        Bot bot;
        bot.difficulty = DifficultyEasy;
        PauseTapper tap;
        tap.when = c.when;
        script::OnPoll([&] {
            tap.OnPoll();
            if (tap.state == PauseTapper::Waiting || tap.state == PauseTapper::Done) bot.OnPoll();
        });
        RunVsMatch();
        script::OnPoll(nullptr);
        Check(tap, c);
        EXPECT_NE(OutcomeRunning, g_match.matchOutcome) << c.screen << ": the match did not go on";
    }
}

TEST_F(PauseOverScreens, StoryTurnScreen) {
    g_match.padTop = 200;
    g_match.difficulty = DifficultyNormal;
    g_match.opponentIndex = 3;
    g_match.specialCommandEnabled = 1;
    const PauseCase c = {"story turn", "media/table.png",
                         [](const Picture& m) { return SteadyFrame(m) && Shows(m, "media/1.png"); }, true};
    Bot bot;
    bot.strategy = Strategy::Scripted;
    bot.presses = {1, 2, 3};
    bot.UseStoryLayout();
    PauseTapper tap;
    tap.when = c.when;
    script::OnPoll([&] {
        tap.OnPoll();
        if (tap.state == PauseTapper::Waiting || tap.state == PauseTapper::Done) bot.OnPoll();
    });
    EXPECT_EQ(CommandCall, ReadPlayerTurn(LayoutStory));
    script::OnPoll(nullptr);
    Check(tap, c);
    EXPECT_EQ(123, g_match.playerCallLog.entries[0].number);
}

}  // namespace
