// The opponents' commands and the player's Starveil in story matches played
// through the real screens: when each fires, what it does, and when it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "story_driver.h"

namespace {

using namespace storytest;

// Calls built from the CPU's number as it stands when the turn begins.
std::vector<int> CloseCall() {  // 2EAT-0BITE
    const int* s = g_match.cpuSecret;
    for (int x = 0; x < 10; ++x)
        if (x != s[0] && x != s[1] && x != s[2]) return {s[0], s[1], x};
    return {};
}
std::vector<int> FarCall() {  // 0EAT-0BITE: no close call
    const int* s = g_match.cpuSecret;
    std::vector<int> call;
    for (int x = 9; x >= 0 && call.size() < 3; --x)
        if (x != s[0] && x != s[1] && x != s[2]) call.push_back(x);
    return call;
}
std::vector<int> WinningCall() { return {g_match.cpuSecret[0], g_match.cpuSecret[1], g_match.cpuSecret[2]}; }

class StoryCommands : public ::testing::Test {
protected:
    void SetUp() override { dir_ = EnterScratchFolder(SaveTextFor(0)); }
    void TearDown() override {
        script::OnPoll(nullptr);
        script::Reset();
        LeaveScratchFolder(dir_);
    }

    // Plays one match: a close call in turn 1, far calls after, the winning
    // call in winTurn (0: never).
    StoryMatchResult Play(StoryDriver& driver, int opponent, int winTurn, long long clock = 5000) {
        StartGameState();
        for (int set = 1; set <= StoryOpponentCount; ++set) LoadOpponentImageSet(set);
        driver.clockSeconds = clock;
        driver.bot.secret = {{7, 3, 9}};
        driver.bot.planner = [winTurn, this](int turn) {
            if (turn < static_cast<int>(extraPresses_.size()) + 1 && !extraPresses_[turn - 1].empty())
                return extraPresses_[turn - 1];
            if (turn == winTurn) return WinningCall();
            return turn == 1 ? CloseCall() : FarCall();
        };
        driver.Attach();
        StoryMatchResult r = RunStoryMatch(kStoryOpponents[opponent]);
        script::OnPoll(nullptr);
        return r;
    }

    // Plays until a clock reading lets the match reach the player's winning
    // turn: the CPU finds the player's number early on some readings.
    template <typename Setup>
    StoryMatchResult PlayToTurn(StoryDriver& driver, int opponent, int winTurn, Setup setup) {
        StoryMatchResult r = StoryMatchQuit;
        for (long long clock = 5000; clock < 5200; ++clock) {
            driver = StoryDriver();
            setup(driver);
            r = Play(driver, opponent, winTurn, clock);
            if (g_match.turnCount == winTurn) break;
        }
        return r;
    }
    StoryMatchResult PlayToTurn(StoryDriver& driver, int opponent, int winTurn) {
        return PlayToTurn(driver, opponent, winTurn, [](StoryDriver&) {});
    }

    ScratchFolder dir_;
    std::vector<std::vector<int>> extraPresses_;  // presses by turn that replace the plan
};

TEST_F(StoryCommands, EachOpponentFiresOnceAtItsEarliestTurnButNotInATurnThePlayerWins) {
    struct Case {
        int opponent;
        int winTurn;
        const char* cutIn;  // nullptr: must not fire
        int firedInTurn;
        StoryMatchResult result;
    };
    const Case cases[] = {
        {0, 6, "media/Pellicut.png", 3, StoryMatchWon},
        {0, 3, nullptr, 0, StoryMatchWon},  // would fire in turn 3, but the player wins it
        {1, 6, "media/Velkacut.png", 4, StoryMatchWon},
        {1, 4, nullptr, 0, StoryMatchWon},
        {2, 3, "media/Tominecut.png", 1, StoryMatchWon},
        {3, 5, "media/Wennacut.png", 3, StoryMatchWon},   // the deadline leaves turns 4 and 5
        {3, 6, "media/Wennacut.png", 3, StoryMatchLost},  // a win in turn 6 comes too late
        {3, 3, nullptr, 0, StoryMatchWon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kStoryOpponents[c.opponent].name) + " win in turn " + std::to_string(c.winTurn));
        StoryDriver driver;
        EXPECT_EQ(c.result, PlayToTurn(driver, c.opponent, c.winTurn));
        EXPECT_EQ(c.winTurn, g_match.turnCount);
        if (c.cutIn) {
            ASSERT_EQ(1u, driver.cutIns.size());
            EXPECT_EQ(c.cutIn, driver.cutIns[0].first);
            EXPECT_EQ(c.firedInTurn, driver.cutIns[0].second);
            EXPECT_EQ(-1, g_match.playerCloseCall);
        } else {
            EXPECT_TRUE(driver.cutIns.empty());
        }
        EXPECT_EQ(1, CountSounds(script::SoundOp::Play, "media/el-sound03.mp3") + (c.cutIn ? 0 : 1));
    }
}

TEST_F(StoryCommands, PellisIceCoversTheBoardForThreeTurnsAndRandomisesOneCall) {
    StoryDriver driver;
    std::map<int, int> frozenAtAnswer;
    std::map<int, int> randomAtAnswer;
    int boardWhileFrozen = 0, iceWhileThawed = 0, iceFrames = 0;
    size_t seen = 0;
    EXPECT_EQ(StoryMatchWon, PlayToTurn(driver, 0, 7, [&](StoryDriver& d) {
                  frozenAtAnswer.clear();
                  randomAtAnswer.clear();
                  boardWhileFrozen = iceWhileThawed = iceFrames = 0;
                  seen = script::Draws().size();
                  d.bot.onAnswer = [&](int turn) {
                      frozenAtAnswer[turn] = g_match.boardFrozen;
                      randomAtAnswer[turn] = g_match.cpu.forceRandomCall;
                  };
                  d.onPoll = [&] {
                      const auto& draws = script::Draws();
                      if (seen > draws.size()) seen = 0;
                      for (; seen < draws.size(); ++seen) {
                          const bool frozen = g_match.boardFrozen == 1;
                          if (draws[seen].name == "media/koori.png") ++(frozen ? iceFrames : iceWhileThawed);
                          if (draws[seen].name == "Player" && frozen) ++boardWhileFrozen;
                      }
                  };
              }));
    // Fired at the end of the player's part of turn 3; gone after turn 5.
    EXPECT_EQ((std::map<int, int>{{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, -1}, {7, -1}}), frozenAtAnswer);
    // Set for the CPU's call of turn 3 only; cleared at the end of every turn.
    EXPECT_EQ((std::map<int, int>{{1, 0}, {2, -1}, {3, -1}, {4, -1}, {5, -1}, {6, -1}, {7, -1}}), randomAtAnswer);
    // The ice replaces the whole board exactly while the freeze lasts.
    EXPECT_EQ(0, boardWhileFrozen);
    EXPECT_EQ(0, iceWhileThawed);
    EXPECT_GT(iceFrames, 10);
    EXPECT_FALSE(TextsNamed("Player").empty());
}

TEST_F(StoryCommands, VelkasHighDigitsReplaceStarveilsMarksWithZeroToFourSealed) {
    StoryDriver driver;
    // The CPU's close call offers Starveil; the player uses it in turn 2.
    extraPresses_ = {{}, {ButtonSpecial}};
    int oldSecret = -1;
    EXPECT_EQ(StoryMatchWon, PlayToTurn(driver, 1, 7, [&](StoryDriver& d) {
                  d.bot.onAnswer = [](int turn) {
                      if (turn == 1) g_match.cpuCloseCall = CloseCallMade;
                  };
                  d.onPoll = [&] {
                      if (g_match.turnCount < 4) oldSecret = NumberOf(g_match.cpuSecret);
                  };
              }));
    EXPECT_EQ(CallSpecial, g_match.playerCallLog.entries[1].kind);
    EXPECT_FALSE(TextsNamed("reihu").empty());
    EXPECT_EQ(-1, g_match.cpuCloseCall);
    ASSERT_EQ(2u, driver.cutIns.size());
    EXPECT_EQ("media/Sayanecut.png", driver.cutIns[0].first);
    EXPECT_EQ("media/Velkacut.png", driver.cutIns[1].first);
    for (int d = 0; d < 10; ++d) EXPECT_EQ(d <= 4 ? 1 : 0, g_match.digitRuledOut[d]) << d;
    const int* s = g_match.cpuSecret;
    for (int p = 0; p < 3; ++p) EXPECT_GE(s[p], 5);
    EXPECT_TRUE(s[0] != s[1] && s[0] != s[2] && s[1] != s[2]);
    EXPECT_NE(oldSecret, NumberOf(s));
    // The pad seals exactly the five low digits on the turns after.
    // The last frame shown of the turn screen (the one with the pad, whose 0
    // it draws): back to the clear that began it.
    const auto& draws = script::Draws();
    size_t end = draws.size(), begin = 0;
    for (;;) {
        while (end > 0 && draws[end - 1].op != script::Op::Flip) --end;
        begin = end > 0 ? end - 1 : 0;
        while (begin > 0 && draws[begin].op != script::Op::Clear) --begin;
        bool pad = false;
        for (size_t i = begin; i < end; ++i) pad = pad || draws[i].name == "media/0.png";
        if (pad || begin == 0) break;
        end = begin;
    }
    std::vector<int> sealedAt;
    for (size_t i = begin; i < end; ++i)
        if (draws[i].name == "media/huinn.png") sealedAt.push_back(draws[i].x * 1000 + draws[i].y);
    const std::vector<int> lowDigits = {50 * 1000 + 200, 115 * 1000 + 200, 180 * 1000 + 200, 245 * 1000 + 200,
                                        310 * 1000 + 290};  // 1 to 4 on the first row, 0 on the second
    std::sort(sealedAt.begin(), sealedAt.end());
    std::vector<int> expected = lowDigits;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, sealedAt);
}

TEST_F(StoryCommands, TominesExtraCallShowsTheCpuTurnTwiceInThatTurn) {
    StoryDriver driver;
    std::map<int, int> cpuScreensBeforeAnswer;
    EXPECT_EQ(StoryMatchWon, PlayToTurn(driver, 2, 2, [&](StoryDriver& d) {
                  cpuScreensBeforeAnswer.clear();
                  d.bot.onAnswer = [&](int turn) { cpuScreensBeforeAnswer[turn] = d.bot.cpuAnswers; };
              }));
    EXPECT_EQ(0, cpuScreensBeforeAnswer[1]);
    EXPECT_EQ(2, cpuScreensBeforeAnswer[2]);  // the extra call and the regular one
    EXPECT_LT(1, g_match.cpuCallLog.count);
}

// What each opponent's command leaves on the screens: Wenna's deadline plate
// by the turn (turnCount when drawn: the CPU's screen of a turn and the
// player's screen of the next share it) and the lose screen's reason; the
// caption of Velka's command and her old number's rows faded under a rule;
// Tomine's extra call bracketed with the regular one of its turn.
TEST_F(StoryCommands, EachCommandShowsOnTheScreensItChanges) {
    struct Case {
        int opponent;
        int winTurn;
        StoryMatchResult result;
        std::map<int, std::string> plates;  // turnCount -> the deadline plate's text
        const char* lossLine;               // nullptr: none
        const char* caption;                // nullptr: none
        int fadedRows;
        int bracketRow;  // -1: none
    };
    const Case cases[] = {
        {0, 6, StoryMatchWon, {}, nullptr, FreezeCaption, 0, -1},
        {1, 6, StoryMatchWon, {}, nullptr, HighDigitsCaption, 4, -1},  // fired in turn 4: the rows of turns 1 to 4
        {2, 3, StoryMatchWon, {}, nullptr, ExtraCallCaption, 0, 0},    // fired in turn 1: the extra call is the first row
        {3, 3, StoryMatchWon, {}, nullptr, nullptr, 0, -1},            // won before it could fire
        {3, 5, StoryMatchWon, {{3, "期限 あと2ターン"}, {4, "期限 あと1ターン"}}, nullptr, DeadlineCaption, 0, -1},
        // A hit in the deadline's own turn: the pad said no call could win, and the lose screen says why.
        {3, 6, StoryMatchLost, {{3, "期限 あと2ターン"}, {4, "期限 あと1ターン"}, {5, "期限切れ"}}, DeadlineLateHitLine,
         DeadlineCaption, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kStoryOpponents[c.opponent].name) + " win in turn " + std::to_string(c.winTurn));
        StoryDriver driver;
        std::map<int, std::set<std::string>> plates;
        std::set<int> noticeTurns;  // turns whose pad said no call can win
        size_t seen = 0;
        EXPECT_EQ(c.result, PlayToTurn(driver, c.opponent, c.winTurn, [&](StoryDriver& d) {
                      plates.clear();
                      noticeTurns.clear();
                      seen = script::Draws().size();
                      d.onPoll = [&] {
                          const auto& draws = script::Draws();
                          if (seen > draws.size()) seen = 0;
                          for (; seen < draws.size(); ++seen)
                              if (draws[seen].op == script::Op::Text && draws[seen].name.rfind("期限", 0) == 0)
                                  plates[g_match.turnCount].insert(draws[seen].name);
                              else if (draws[seen].op == script::Op::Text && draws[seen].name == "もうコールしても勝てません")
                                  noticeTurns.insert(g_match.turnCount + 1);
                      };
                  }));
        std::map<int, std::string> plateByTurn;
        for (const auto& [turn, texts] : plates) {
            EXPECT_EQ(1u, texts.size()) << "turn " << turn;
            plateByTurn[turn] = *texts.begin();
        }
        EXPECT_EQ(c.plates, plateByTurn);

        EXPECT_EQ(c.lossLine ? std::set<int>{c.winTurn} : std::set<int>{}, noticeTurns);
        for (const char* line : {DeadlineLossLine, DeadlineLateHitLine}) {
            const auto loss = TextsNamed(line);
            EXPECT_EQ(line == c.lossLine ? 1u : 0u, loss.size()) << line;
            if (!loss.empty()) {
                EXPECT_EQ(std::make_pair(100, 370), std::make_pair(loss[0].x, loss[0].y));
            }
        }
        for (const char* caption : {FreezeCaption, HighDigitsCaption, ExtraCallCaption, DeadlineCaption})
            EXPECT_EQ(caption == c.caption, !TextsNamed(caption).empty()) << caption;

        // The player's rows as the board last drew them: faded or not, by row.
        std::map<int, int> opacityByRow;
        for (const auto& d : script::Draws())
            if (d.op == script::Op::Text && d.x == 400 && d.y >= 50) opacityByRow[(d.y - 50) / 20] = d.blend;
        int faded = 0;
        for (const auto& [row, opacity] : opacityByRow) {
            EXPECT_EQ(row < c.fadedRows ? 160 : 255, opacity) << "row " << row;
            faded += opacity < 255;
        }
        EXPECT_EQ(c.fadedRows, faded);
        EXPECT_EQ(c.fadedRows > 0, !TextsNamed("─").empty());

        const auto top = TextsNamed("┐"), bottom = TextsNamed("┘");
        EXPECT_EQ(c.bracketRow >= 0, !top.empty());
        EXPECT_EQ(c.bracketRow >= 0, !bottom.empty());
        if (c.bracketRow >= 0 && !top.empty() && !bottom.empty()) {
            EXPECT_EQ(50 + 20 * c.bracketRow, top.back().y);
            EXPECT_EQ(50 + 20 * (c.bracketRow + 1), bottom.back().y);
        }
    }
}

TEST_F(StoryCommands, WennasDeadlineIsForgottenByTheNextMatch) {
    StoryDriver armed;
    EXPECT_EQ(StoryMatchLost, PlayToTurn(armed, 3, 6));
    EXPECT_EQ(6, g_match.maskDeadlineTurn);
    // The next match against her: no close call, so no command and no deadline.
    StoryDriver calm;
    calm.bot.planner = nullptr;
    calm.bot.strategy = Strategy::Cheat;
    calm.bot.winFromTurn = 7;
    calm.clockSeconds = 5000;
    calm.Attach();
    EXPECT_EQ(StoryMatchWon, RunStoryMatch(kStoryOpponents[3]));
    EXPECT_EQ(0, g_match.maskDeadlineTurn);
    EXPECT_EQ(7, g_match.turnCount);
}

}  // namespace
