// VS mode from the difficulty screen to the result: whole matches played by a
// bot through the real screens at every difficulty, the score, the Hard high
// score and the save file, Escape on every screen, and the window closed at
// every point of a match.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "app/modes.h"
#include "match_screen_bot.h"

namespace {

using namespace matchtest;

// The tune for the difficulty screen and secret entry, then the one for the turns. The sound
// checks compare these paths with the log as text, so they must match the game's own paths
// exactly.
const char* const kMenuMusic = "media/草原の民.mp3";
const char* const kVsMusic = "media/nv36.mp3";

// A place in a match where Escape is pressed. RunEscapePoint gives the predicate to the bot and
// expects the stop of the named tune to be the last sound logged.
struct EscapePoint {
    const char* what;
    int difficulty;
    // The int is the number of turns already played: the first turn is tested with 0, the third
    // with 2.
    std::function<bool(const Frame&, int)> when;
    const char* stopped;
};

// Enter sets up the folder, save file and game state, Play runs one match on them, and the checks
// then read g_match, g_save and the script logs. A test may call Enter again before each match to
// start afresh.
class VsMode : public ::testing::Test {
protected:
    void RunEscapePoint(const EscapePoint& p);

    void SetUp() override { Enter(0); }
    // The test's own bot is already destroyed when this runs, so no poll hook may be left that
    // could still reach it.
    void TearDown() override {
        script::OnPoll(nullptr);
        script::Reset();
        LeaveScratchFolder(dir_);
    }

    // A fresh folder whose save file holds the given Hard high score.
    void Enter(int hardHighScore) {
        // The path is empty on the call from SetUp. On later calls the previous folder is left
        // first, so that folders never nest within one test.
        if (!dir_.path.empty()) LeaveScratchFolder(dir_);
        // The save file has to exist before StartGameState, or the high score asked for would not
        // reach g_save.
        dir_ = EnterScratchFolder(SaveTextFor(hardHighScore));
        StartGameState();
        // Read after start-up, so a lost or abandoned match is compared with the file as the match
        // found it.
        savedText_ = ReadFileText("loga.gfa");
    }

    // Returns what RunVsMatch returned: 0 for a match played to its end, -1 for one left with
    // Escape. The clock is set before the match starts, because callers vary it to get different
    // matches.
    int Play(Bot& bot, long long clockSeconds) {
        script::SetTimeSeconds(clockSeconds);
        bot.Attach();
        int result = RunVsMatch();
        // The bot belongs to the caller and may go out of scope next, so the hook must not outlive
        // the match.
        script::OnPoll(nullptr);
        return result;
    }

    // The score worked out independently of the game. One item and three answers leave 2 bills and
    // 27 turns: (200 + 729) * 10 = 9290.
    static int ExpectedScore(const Bot& bot, int itemsUsed) {
        int bills = 4 - 2 * itemsUsed;
        // A third item would give -2 bills. With the floor at 0, three items and five answers
        // score 25 * 25 * 10 = 6250.
        if (bills < 0) bills = 0;
        int left = 30 - bot.answers;
        return (bills * 100 + left * left) * 10;
    }

    // Reads the number from g_match, so it is meaningful only after the match. Practice uses the
    // same cpuSecret and differs just in the wording.
    static std::string NumberLine(bool practice) {
        char line[128];
        std::snprintf(line, sizeof line, practice ? "ナンバーは%d%d%dでした。" : "相手のナンバーは%d%d%dでした。",
                      g_match.cpuSecret[0], g_match.cpuSecret[1], g_match.cpuSecret[2]);
        return line;
    }

    // What every finished match shows, whoever won.
    void CheckFinishedMatch(const Bot& bot, int itemsUsed) {
        const bool practice = g_match.difficulty == DifficultyPractice;
        const int outcome = g_match.matchOutcome;
        // A fatal failure here returns from this helper alone, and the calling test carries on
        // with its next line.
        ASSERT_NE(OutcomeRunning, outcome);
        // The game's outcome is translated to the bot's enum, so that the state in g_match and the
        // bot's view of the result must agree.
        EXPECT_EQ(outcome == OutcomePlayerWon ? Outcome::Won
                  : outcome == OutcomeCpuWon  ? Outcome::Lost
                                              : Outcome::Draw,
                  bot.outcome);
        EXPECT_EQ(bot.answers, g_match.turnCount);
        EXPECT_EQ(NumberLine(practice), bot.numberLine);
        auto line = TextsNamed(bot.numberLine);
        // Exactly one record: the result line is drawn a single time, not once per frame.
        ASSERT_EQ(1u, line.size());
        EXPECT_EQ(100, line[0].x);
        EXPECT_EQ(350, line[0].y);
        EXPECT_EQ(ColorDarkText, line[0].colour);
        if (outcome == OutcomeDraw) {
            // A match counts as a draw when the 21st turn is reached, so a draw has exactly 21
            // turns and a decided match at most 20.
            EXPECT_EQ(21, g_match.turnCount);
        } else {
            EXPECT_LE(g_match.turnCount, 20);
        }

        const char* image = outcome == OutcomePlayerWon ? "media/youwin.png"
                            : outcome == OutcomeCpuWon  ? "media/youlose.png"
                                                        : "media/draw.png";
        EXPECT_EQ(1, CountImages(image));
        // A draw has its own picture but shares the losing tune.
        const char* tune = outcome == OutcomePlayerWon ? "media/win.mid" : "media/lose.mid";
        // Checked fatally because back() on an empty log would be undefined behaviour.
        ASSERT_FALSE(script::Sounds().empty());
        EXPECT_EQ(script::SoundOp::Music, script::Sounds().back().op);
        EXPECT_EQ(tune, script::Sounds().back().name);
        EXPECT_EQ(PlayInBackground, script::Sounds().back().mode);

        // Music: the menu tune over the difficulty screen and the secret entry,
        // the match tune over the turns, stopped for the result.
        std::vector<std::string> sounds;
        // Each record becomes a verb and a file name, so a single comparison covers order, names
        // and count. An extra click sound or a missing stop fails it too.
        for (const auto& s : script::Sounds())
            sounds.push_back((s.op == script::SoundOp::Play   ? "play "
                              : s.op == script::SoundOp::Stop ? "stop "
                                                              : "music ") +
                             s.name);
        EXPECT_EQ((std::vector<std::string>{std::string("play ") + kMenuMusic, "play media/button68.mp3",
                                            std::string("stop ") + kMenuMusic, std::string("play ") + kVsMusic,
                                            std::string("stop ") + kVsMusic, std::string("music ") + tune}),
                  sounds);

        // Practice has no opponent: no secret is asked for, no Enemy label is drawn and the CPU
        // makes no call.
        if (practice) {
            EXPECT_EQ(0, bot.secretPrompts);
            EXPECT_EQ(0u, TextsNamed("Enemy").size());
            EXPECT_EQ(0, bot.cpuAnswers);
        } else {
            EXPECT_GT(bot.secretPrompts, 0);
            // The CPU calls in every turn but one the player has just won.
            int playerFoundIt = g_match.playerCallLog.entries[g_match.turnCount - 1].answer.eat == 3 ? 1 : 0;
            // Tested on the 3 EAT and not on the outcome, since a number found in the 21st turn is
            // a draw and still spares the CPU its call. Found in turn 7, it leaves 6 CPU answers;
            // when the CPU wins, the two counts are equal.
            EXPECT_EQ(g_match.turnCount - playerFoundIt, bot.cpuAnswers);
        }

        if (outcome == OutcomePlayerWon) {
            EXPECT_EQ(ExpectedScore(bot, itemsUsed), bot.score);
            auto text = TextsNamed("スコアは" + std::to_string(bot.score) + "でした。");
            ASSERT_EQ(1u, text.size());
            EXPECT_EQ(100, text[0].x);
            EXPECT_EQ(370, text[0].y);
            // A win at any difficulty leaves the file holding the current Hard high score, whether
            // or not that score has changed.
            EXPECT_EQ(SaveTextFor(g_save.hardHighScore), ReadFileText("loga.gfa"));
        } else {
            EXPECT_EQ(savedText_, ReadFileText("loga.gfa"));
        }
    }

    // Replaced by each Enter and left for the last time in TearDown.
    ScratchFolder dir_;
    std::string savedText_;
};

// ---- the difficulty screen ----------------------------------------------------------

TEST_F(VsMode, DifficultyScreenHoverFadeAndPresses) {
    // Hover Hard for a few frames, move off, press between two buttons, then Easy.
    script::MoveMouse(300, 250);
    script::AtPoll(5, [] { script::MoveMouse(600, 400); });
    // The press at y 105 hits no button and must choose nothing. The button stays down, so sliding
    // onto Easy at poll 12 makes the choice.
    script::AtPoll(8, [] {
        script::MoveMouse(300, 105);
        script::SetButtons(MouseLeft);
    });
    script::AtPoll(12, [] { script::MoveMouse(300, 130); });
    EXPECT_EQ(0, SelectDifficulty());
    EXPECT_EQ(DifficultyEasy, g_match.difficulty);
    // The blend is still 225 on return; the next screen starts with that value.
    EXPECT_EQ(225, script::CurrentBlend());

    auto hover = TextsNamed("(たまに作った本人も負ける)");
    ASSERT_FALSE(hover.empty());
    // The hover text is drawn at full strength, although the picture behind it is blended.
    EXPECT_EQ(255, hover[0].blend);
    for (const auto& h : hover) EXPECT_LE(h.poll, 5);  // gone once the mouse has moved off
    EXPECT_FALSE(TextsNamed("(相手が勝つことはほぼ無い)").empty());

    // Every background after the first is drawn at 225 over the frame before,
    // never cleared, and the buttons away from the mouse at 130.
    int backgrounds = 0;
    for (const auto& d : script::Draws()) {
        EXPECT_NE(script::Op::Clear, d.op);
        if (d.op == script::Op::Image && d.name == "media/back.png") {
            // The first background is left out of the check because there is no frame before it to
            // fade over.
            if (backgrounds++ > 0) {
                EXPECT_EQ(225, d.blend);
            }
        }
        if (d.op == script::Op::Image && d.name == "media/pra.png") {
            EXPECT_EQ(130, d.blend);
        }
    }
    // Guards the loop above against passing on too few frames; the scripted mouse needs at least
    // twelve polls to reach Easy.
    EXPECT_GT(backgrounds, 8);
}

// The hover texts stay on the pad's tray (x 30 to 380), under the buttons
// and above the prompt: none runs onto the history board at its right. A
// character is at most 16 pixels wide.
// Each on one line under the prompt (y 360), clear of the buttons, the daily
// number's among them, and inside the window.
TEST_F(VsMode, DifficultyHoverTextsStayUnderThePrompt) {
    // The daily entry's text too, with the levels', not over the town's lights.
    const int ys[] = {315, 75, 135, 195, 255};
    script::MoveMouse(300, ys[0]);
    // The mouse rests four polls on each button, moving on at polls 4, 8, 12 and 16. The position
    // is captured by value because the callbacks run after this loop has ended.
    for (int i = 1; i < 5; ++i) script::AtPoll(4 * i, [y = ys[i]] { script::MoveMouse(300, y); });
    script::AtPoll(20, [] { script::SetButtons(MouseLeft); });
    EXPECT_EQ(0, SelectDifficulty());
    std::set<std::string> hovers;
    for (const auto& d : script::Draws()) {
        // Searching backwards from position 0 can match only at the start, so this keeps the texts
        // that open with a bracket, as the hover texts do.
        if (d.op != script::Op::Text || d.name.rfind("(", 0) != 0) continue;
        hovers.insert(d.name);
        int chars = 0;
        // Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. The
        // Hard text has 38 bytes but 14 characters, so it is taken as 14 * 16 = 224 pixels wide.
        for (unsigned char c : d.name) chars += (c & 0xC0) != 0x80;
        EXPECT_GE(d.x, 30) << d.name;
        EXPECT_LE(d.x + 16 * chars, 380) << d.name;
        // The prompt's top is at 360 and a line is taken as 16 pixels high, so a hover text may
        // start at 376 at the earliest.
        EXPECT_GE(d.y, 360 + 16) << d.name;
        EXPECT_LE(d.y + 16, 470) << d.name;
    }
    // The set folds the repeated frames together, so five entries mean that each of the five stops
    // showed a text of its own.
    EXPECT_EQ(5u, hovers.size());
}

TEST_F(VsMode, DifficultyScreenEscape) {
    script::AtPoll(3, [] { script::SetKey(KeyEscape, 1); });
    // SelectDifficulty reports Escape as -9, while the whole match reports the same key as -1, as
    // the first escape point below expects.
    EXPECT_EQ(-9, SelectDifficulty());
    EXPECT_EQ(DifficultyNone, g_match.difficulty);
}

// ---- whole matches --------------------------------------------------------------------

// A bot that solves honestly, at every difficulty and a few clocks: whoever
// wins, the match runs its course and the result screen tells the truth.
TEST_F(VsMode, SolvingBotPlaysWholeMatchesAtEveryDifficulty) {
    const int difficulties[] = {DifficultyPractice, DifficultyEasy, DifficultyNormal, DifficultyHard};
    // One plan per seed, with no item, one and two. They contain no empty entries, so a plan's
    // size is also its number of items.
    const std::vector<int> itemPlans[] = {{}, {ButtonHighLow}, {ButtonSlash, ButtonHighLow}};
    int outcomes[3] = {};
    for (int difficulty : difficulties) {
        for (int seed = 0; seed < 3; ++seed) {
            Enter(0);
            Bot bot;
            bot.difficulty = difficulty;
            // Gives 094, 184 and 274: three different digits each time, with a leading zero in the
            // first.
            bot.secret = {{seed, 9 - seed, 4}};
            bot.itemsByTurn = itemPlans[seed];
            bot.useKeys = seed == 2;  // on the keyboard: 1-4, digits, S, H and Enter
            ASSERT_EQ(0, Play(bot, 1700000000 + 7919 * seed + difficulty)) << difficulty << "/" << seed;
            EXPECT_EQ(difficulty, g_match.difficulty);
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " seed " << seed);
            CheckFinishedMatch(bot, static_cast<int>(itemPlans[seed].size()));
            // Practice never asks for the player's number, so there is nothing to compare there.
            if (difficulty != DifficultyPractice) {
                EXPECT_EQ(bot.secret.d[0], g_match.playerSecret[0]);
                EXPECT_EQ(bot.secret.d[2], g_match.playerSecret[2]);
            }
            // Index 0 counts wins, 1 losses and 2 draws over all twelve matches. The test demands
            // just one win, so a different clock may shift the balance without breaking it.
            outcomes[g_match.matchOutcome == OutcomePlayerWon ? 0 : g_match.matchOutcome == OutcomeCpuWon ? 1 : 2]++;
        }
    }
    EXPECT_GT(outcomes[0], 0);  // the solver wins most of them
}

// The gamepad alone, from the difficulty screen to the result: the focus
// goes to each button (the items' too) and A presses it; A goes on from
// the result, whose review button names the pad's Y.
TEST_F(VsMode, APadAlonePlaysWholeMatches) {
    const struct {
        int difficulty;
        std::vector<int> items;
    } matches[] = {{DifficultyNormal, {ButtonHighLow}}, {DifficultyHard, {ButtonSlash, ButtonHighLow}}};
    for (const auto& match : matches) {
        Enter(0);
        Bot bot;
        bot.usePad = true;
        bot.difficulty = match.difficulty;
        bot.secret = {{3, 6, 9}};
        bot.itemsByTurn = match.items;
        ASSERT_EQ(0, Play(bot, 1700000000 + match.difficulty)) << match.difficulty;
        SCOPED_TRACE(testing::Message() << "difficulty " << match.difficulty);
        EXPECT_FALSE(bot.gaveUp);
        EXPECT_EQ(match.difficulty, g_match.difficulty);
        CheckFinishedMatch(bot, static_cast<int>(match.items.size()));
        EXPECT_EQ(3, g_match.playerSecret[0]);
        EXPECT_EQ(9, g_match.playerSecret[2]);
        // With the pad in use, the review button's pad picture takes the place of the usual one;
        // both must never appear together.
        EXPECT_EQ(1, CountImages("media/review_pad.png"));
        EXPECT_EQ(0, CountImages("media/review.png"));
        EXPECT_TRUE(script::PadPointing());  // the mouse never moved
    }
}

// A match steered to a known end. Score and high score are written out as numbers, so the table
// also checks ExpectedScore itself: found in the 7th turn without items, (400 + 23 * 23) * 10 =
// 9290.
struct DirectedMatch {
    const char* what;
    int difficulty;
    Strategy strategy;
    // The turn in which the Cheat strategy calls the right number. The Stall rows don't use it and
    // hold 0.
    int winFromTurn;
    std::vector<int> items;
    int initialHigh;
    int expectedOutcome;
    int expectedScore;  // -1: not checked
    // Differs from the initial value in just one row, where a Hard win scores 9290 against 9000.
    // An equal score, a lower one or another difficulty leaves it alone.
    int expectedHigh;
};

// clang-format off
const DirectedMatch kDirectedMatches[] = {
    {"practice, found in the 7th turn", DifficultyPractice, Strategy::Cheat, 7, {}, 5000, OutcomePlayerWon, 9290, 5000},
    {"hard, 3rd turn after HIGH&LOW beats 9000", DifficultyHard, Strategy::Cheat, 3, {ButtonHighLow}, 9000,
     OutcomePlayerWon, 9290, 9290},
    {"hard, an equal score is no record", DifficultyHard, Strategy::Cheat, 3, {ButtonHighLow}, 9290,
     OutcomePlayerWon, 9290, 9290},
    {"hard, a lower score is no record", DifficultyHard, Strategy::Cheat, 4, {ButtonSlash, ButtonHighLow}, 9999,
     OutcomePlayerWon, 6760, 9999},
    {"easy, a high score is not kept", DifficultyEasy, Strategy::Cheat, 2, {}, 100, OutcomePlayerWon, 11840, 100},
    {"normal, won with both items and more", DifficultyNormal, Strategy::Cheat, 5, {ButtonSlash, ButtonSlash, ButtonHighLow},
     0, OutcomePlayerWon, 6250, 0},
    {"hard, the CPU finds the number", DifficultyHard, Strategy::Stall, 0, {}, 0, OutcomeCpuWon, -1, 0},
    {"easy, nobody wins in 20 turns", DifficultyEasy, Strategy::Stall, 0, {}, 0, OutcomeDraw, -1, 0},
    {"easy, a 3 EAT in the 21st turn is still a draw", DifficultyEasy, Strategy::Cheat, 21, {}, 0, OutcomeDraw, -1, 0},
    {"practice, not found in 20 turns", DifficultyPractice, Strategy::Stall, 0, {}, 0, OutcomeDraw, -1, 0},
};
// clang-format on

TEST_F(VsMode, DirectedMatchesEndWithTheRightScreenScoreAndSave) {
    for (const DirectedMatch& c : kDirectedMatches) {
        SCOPED_TRACE(c.what);
        Enter(c.initialHigh);
        Bot bot;
        bot.difficulty = c.difficulty;
        bot.secret = {{5, 0, 8}};
        bot.strategy = c.strategy;
        bot.winFromTurn = c.winFromTurn;
        bot.itemsByTurn = c.items;
        ASSERT_EQ(0, Play(bot, 1712345678));
        ASSERT_EQ(c.expectedOutcome, g_match.matchOutcome);
        int itemsUsed = 0;
        // Counts the two real items, so a plan could also hold 0 for a turn without one.
        for (int item : c.items) itemsUsed += item == ButtonHighLow || item == ButtonSlash;
        CheckFinishedMatch(bot, itemsUsed);
        if (c.expectedScore >= 0) {
            EXPECT_EQ(c.expectedScore, bot.score);
        }
        EXPECT_EQ(c.expectedHigh, g_save.hardHighScore);
        if (c.expectedOutcome == OutcomeDraw) {
            std::string text = c.difficulty == DifficultyPractice ? "20ターン以内に数を特定しましょう"
                                                                  : "引き分けです。20ターン以内に決着をつけましょう";
            auto drawn = TextsNamed(text);
            ASSERT_EQ(1u, drawn.size());
            EXPECT_EQ(100, drawn[0].x);
            EXPECT_EQ(370, drawn[0].y);
            EXPECT_EQ(21, bot.answers);  // the 21st turn is answered in full
        }
        // The find is shown as 3EAT-0BITE like any other, yet it comes one turn too late to win.
        if (c.winFromTurn == 21) {
            EXPECT_EQ(1u, TextsNamed("3EAT-0BITE").size());
            EXPECT_EQ(20, bot.cpuAnswers);  // no CPU call once the player has found it
        }
        if (c.expectedOutcome == OutcomeCpuWon) {
            // Turn numbers start at 1 and log entries at 0. The player calls first in a turn, so
            // the CPU can win only if the player's call in that same turn missed.
            auto last = g_match.turnCount - 1;
            EXPECT_EQ(3, g_match.cpuCallLog.entries[last].answer.eat);
            EXPECT_NE(3, g_match.playerCallLog.entries[last].answer.eat);
        }
    }
}

TEST_F(VsMode, WinWritesTheSaveFileEvenWithoutARecord) {
    Enter(100);
    // Written after start-up, so the game does not know of it. The extra words tell a file that
    // was left alone from one that was written again.
    WriteFileText("loga.gfa",
                  std::string(LockedMarker) + " " + std::to_string(100 * ScoreMultiplier) + " extra words\n");
    Bot bot;
    bot.difficulty = DifficultyEasy;
    bot.strategy = Strategy::Cheat;
    bot.winFromTurn = 1;
    ASSERT_EQ(0, Play(bot, 1700000123));
    EXPECT_EQ(OutcomePlayerWon, g_match.matchOutcome);
    EXPECT_EQ(SaveTextFor(100), ReadFileText("loga.gfa"));
}

TEST_F(VsMode, WholeMatchWithoutAnyMedia) {
    // Enter would set up a folder with media, so the one from SetUp is exchanged by hand for one
    // without.
    LeaveScratchFolder(dir_);
    dir_ = EnterScratchFolder(SaveTextFor(0), false);
    StartGameState();
    for (int difficulty : {DifficultyPractice, DifficultyHard}) {
        Bot bot;
        bot.difficulty = difficulty;
        bot.itemsByTurn = {ButtonSlash};
        ASSERT_EQ(0, Play(bot, 1700000555));
        EXPECT_NE(OutcomeRunning, g_match.matchOutcome);
        EXPECT_EQ(NumberLine(difficulty == DifficultyPractice), bot.numberLine);
        EXPECT_EQ(0, CountImages("media/back.png"));
        // Without media the log may stay empty. If anything is logged, the result's music still
        // has to come last.
        EXPECT_TRUE(script::Sounds().empty() || script::Sounds().back().op == script::SoundOp::Music);
        // Both matches share one folder and one log, so the second must not be judged by the first
        // one's records.
        script::ClearLogs();
    }
}

// ---- Escape and the pause --------------------------------------------------------------

TEST_F(VsMode, EscapeOnEveryScreenLeavesWithTheRightMusicStopped) {
    const EscapePoint points[] = {
        {"difficulty screen", DifficultyNormal, [](const Frame& f, int) { return f.screen == Screen::Difficulty; },
         kMenuMusic},
        {"secret entry, first digit", DifficultyHard,
         [](const Frame& f, int) { return f.screen == Screen::Secret && f.slot == 0; }, kMenuMusic},
        {"secret entry, third digit", DifficultyEasy,
         [](const Frame& f, int) { return f.screen == Screen::Secret && f.slot == 2; }, kMenuMusic},
        {"first turn, first press", DifficultyNormal,
         [](const Frame& f, int turns) { return f.screen == Screen::Turn && turns == 0; }, kVsMusic},
        {"second turn, second press", DifficultyHard,
         [](const Frame& f, int turns) { return f.screen == Screen::Turn && turns == 1 && f.slot == 1; }, kVsMusic},
        {"third turn, third press", DifficultyPractice,
         [](const Frame& f, int turns) { return f.screen == Screen::Turn && turns == 2 && f.slot == 2; }, kVsMusic},
    };
    for (const EscapePoint& p : points) {
        RunEscapePoint(p);
    }
    // The same places, left through the pause: space, then Escape while paused.
    for (const EscapePoint& p : points) {
        // Copied so that the new predicate can own the original condition after paused.when is
        // overwritten.
        auto inner = p.when;
        EscapePoint paused = p;
        paused.when = [inner](const Frame& f, int turns) {
            // Once space is down the condition is ignored, so the pause is entered once and a
            // single Escape is scheduled.
            if (!inner(f, turns) || IsKeyDown(KeySpace)) return false;
            script::SetKey(KeySpace, 1);
            script::AtMs(script::NowMs() + 300, [] { script::SetKey(KeyEscape, 1); });
            // Always false, so the bot never presses Escape itself; the key comes from the
            // callback 300 ms later, when the pause is on.
            return false;
        };
        RunEscapePoint(paused);
        EXPECT_EQ(1, CountImages("media/ru_ru2.png")) << p.what;
    }
}

void VsMode::RunEscapePoint(const EscapePoint& p) {
    {
        SCOPED_TRACE(p.what);
        Enter(0);
        Bot bot;
        bot.difficulty = p.difficulty;
        bot.escapeWhen = p.when;
        // Wherever Escape is pressed, the match returns -1, and the checks below make sure that
        // nothing of a result was played, decided or saved.
        EXPECT_EQ(-1, Play(bot, 1700000000));
        ASSERT_FALSE(script::Sounds().empty());
        EXPECT_EQ(script::SoundOp::Stop, script::Sounds().back().op);
        EXPECT_EQ(p.stopped, script::Sounds().back().name);
        EXPECT_EQ(0, CountSounds(script::SoundOp::Music, "media/win.mid") +
                         CountSounds(script::SoundOp::Music, "media/lose.mid"));
        EXPECT_EQ(OutcomeRunning, g_match.matchOutcome);
        EXPECT_EQ(savedText_, ReadFileText("loga.gfa"));
    }
}

TEST_F(VsMode, PauseLeftWithEscapeBetweenTurns) {
    Bot bot;
    bot.difficulty = DifficultyNormal;
    // Keeps the player from finding the number before the second answer, where the pause is due.
    bot.strategy = Strategy::Stall;
    bot.onAnswer = [](int turn) {
        if (turn != 2) return;
        script::SetKey(KeySpace, 1);
        // By the script's clock, 2.5 seconds after the answer. The turn count must still be 2, so
        // no further turn was played meanwhile.
        script::AtMs(script::NowMs() + 2500, [] { script::SetKey(KeyEscape, 1); });
    };
    EXPECT_EQ(-1, Play(bot, 1700000000));
    EXPECT_EQ(2, g_match.turnCount);
    EXPECT_EQ(1, CountImages("media/ru_ru2.png"));
    EXPECT_EQ(script::SoundOp::Stop, script::Sounds().back().op);
    EXPECT_EQ(kVsMusic, script::Sounds().back().name);
}

TEST_F(VsMode, PauseResumedGoesOnWithTheMatch) {
    Bot bot;
    bot.difficulty = DifficultyPractice;
    bot.onAnswer = [](int turn) {
        if (turn != 1) return;
        long long now = script::NowMs();
        script::SetKey(KeySpace, 1);
        // The key has to come up before it can count as a second press. Space goes down, up at
        // 1500 ms, down again at 1600 to resume, and up at 1700 so that it does not pause once
        // more.
        script::AtMs(now + 1500, [] { script::SetKey(KeySpace, 0); });
        script::AtMs(now + 1600, [] { script::SetKey(KeySpace, 1); });
        script::AtMs(now + 1700, [] { script::SetKey(KeySpace, 0); });
    };
    EXPECT_EQ(0, Play(bot, 1700000000));
    EXPECT_EQ(OutcomePlayerWon, g_match.matchOutcome);
    EXPECT_GT(CountImages("media/ru_ru2.png"), 0);
}

// ---- the window closed at any point ----------------------------------------------------

// Plays one scripted match with the window closed at the given poll (0: never).
struct ClosedRun {
    int result;
    // Counted from the poll at which the window closed; 0 for a run that was never closed.
    long long pollsAfterClose;
    long long polls;
};

// Starts the game state again but keeps the folder, so all runs of a test share one save file.
ClosedRun RunMatchClosingAt(long long closeAt, int difficulty) {
    StartGameState();
    // The same clock and the same bot every time, so a run closed at poll k follows the full match
    // up to that poll.
    script::SetTimeSeconds(1700004242);
    Bot bot;
    bot.difficulty = difficulty;
    bot.itemsByTurn = {0, ButtonHighLow};
    // The poll counter is not assumed to start at 0, so the closing point and the length are both
    // taken relative to this value.
    long long start = script::PollCount();
    long long closedAt = -1;
    // The callback writes to locals of this function by reference, which works because it fires
    // while RunVsMatch is still running below.
    if (closeAt > 0)
        script::AtPoll(start + closeAt, [&] {
            script::CloseWindow();
            closedAt = script::PollCount();
        });
    bot.Attach();
    ClosedRun run;
    run.result = RunVsMatch();
    script::OnPoll(nullptr);
    run.polls = script::PollCount() - start;
    run.pollsAfterClose = closedAt < 0 ? 0 : script::PollCount() - closedAt;
    return run;
}

TEST_F(VsMode, WindowClosedAtEveryPollEndsTheMatchAtOnce) {
    for (int difficulty : {DifficultyNormal, DifficultyPractice}) {
        // The undisturbed match gives the number of polls, and the loop then closes the window at
        // each of them in turn.
        ClosedRun full = RunMatchClosingAt(0, difficulty);
        ASSERT_EQ(0, full.result);
        // A match that ended early would leave the loop with almost nothing to try.
        ASSERT_GT(full.polls, 100);
        for (long long k = 1; k <= full.polls; ++k) {
            ClosedRun run = RunMatchClosingAt(k, difficulty);
            // A closed window ends the match with 0, the same value as a finished one, and not
            // with the -1 of Escape.
            ASSERT_EQ(0, run.result) << "closed at poll " << k;
            // Nothing waits on a closed window: a handful of message checks remain.
            ASSERT_LT(run.pollsAfterClose, 40) << "closed at poll " << k;
            // Every call logged was answered; nothing half-entered was logged.
            for (int i = 0; i < g_match.playerCallLog.count; ++i) {
                const CallEntry& e = g_match.playerCallLog.entries[i];
                // Item entries carry no number, so the range check below does not apply to them.
                if (e.kind == CallHighLow || e.kind == CallSlash) continue;
                ASSERT_EQ(CallNumber, e.kind) << "closed at poll " << k;
                const int entry = e.number;
                // With three different digits the smallest number is 012, held as 12, and the
                // largest is 987.
                ASSERT_TRUE(entry >= 12 && entry <= 987) << "closed at poll " << k << ": " << entry;
                ASSERT_NE(-1, g_match.playerCallLog.entries[i].answer.eat) << "closed at poll " << k;
            }
            // An eat of -1 marks an entry without an answer, so the one after the last counted
            // turn must still be unanswered.
            ASSERT_EQ(-1, g_match.playerCallLog.entries[g_match.turnCount].answer.eat) << "closed at poll " << k;
            // If the match was already won when the window closed, the save must have been written
            // all the same.
            if (g_match.matchOutcome == OutcomePlayerWon) {
                ASSERT_EQ(SaveTextFor(g_save.hardHighScore), ReadFileText("loga.gfa"));
            }
        }
    }
}

}  // namespace
