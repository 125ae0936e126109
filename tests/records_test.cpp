// The match history on a real SQLite file in a scratch folder, the review's
// solver against positions worked by hand, the daily number and its share
// text, and the records and review screens through the scripted platform.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/data_paths.h"
#include "app/files.h"
#include "app/modes.h"
#include "app/records.h"
#include "app/records_list.h"
#include "app/records_screen.h"
#include "app/settings.h"
#include "match/daily_number.h"
#include "match/match_review.h"
#include "match_screen_bot.h"
#include "story_driver.h"

namespace {

using namespace matchtest;

// ---- helpers ------------------------------------------------------------------

int Index(int number) { return NumberIndex(number); }

std::vector<int> Indices(std::initializer_list<int> numbers) {
    std::vector<int> out;
    for (int n : numbers) out.push_back(Index(n));
    return out;
}

// A direct connection of the test's own, for looking at and locking the file.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const std::string& path) {
        sqlite3_open(path.c_str(), &db);
        sqlite3_busy_timeout(db, 5000);
    }
    ~RawDb() { sqlite3_close(db); }
    int Int(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        int value = -1;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return value;
    }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string value;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_text(st, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return value;
    }
    int Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
};

// A finished Hard match of four turns: 456 (0-0), HIGH&LOW, 132 (1-2), 123
// (win) against the CPU's 123; the CPU called 789 (0-0), 012 (0-2), 210 (0-2).
void FillWonMatch() {
    ResetMatch();
    MatchState& m = g_match;
    m.difficulty = DifficultyHard;
    const int cpu[3] = {1, 2, 3}, player[3] = {0, 4, 5};
    for (int p = 0; p < 3; ++p) {
        m.cpuSecret[p] = cpu[p];
        m.playerSecret[p] = player[p];
    }
    m.bills = 2;
    const CallEntry calls[] = {
        {CallNumber, 456, {0, 0}}, {CallHighLow, 0, {-1, -1}}, {CallNumber, 132, {1, 2}}, {CallNumber, 123, {3, 0}}};
    for (const CallEntry& e : calls) AppendEntry(&m.playerCallLog, e);
    const CallEntry cpuCalls[] = {{CallNumber, 789, {0, 0}}, {CallNumber, 12, {0, 2}}, {CallNumber, 210, {0, 2}}};
    for (const CallEntry& e : cpuCalls) AppendEntry(&m.cpuCallLog, e);
    m.hlLetters[0] = m.hlLetters[1] = m.hlLetters[2] = 'L';
    m.turnCount = 4;
    m.matchOutcome = OutcomePlayerWon;
}

class Records : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = EnterScratchDir();
        script::Reset();
    }
    void TearDown() override {
        CloseRecords();
        script::OnPoll(nullptr);
        script::Reset();
        LeaveScratchDir(dir_);
    }
    static std::vector<std::string> FilesStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        if (DIR* d = opendir(".")) {
            while (dirent* e = readdir(d))
                if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) found.push_back(e->d_name);
            closedir(d);
        }
        return found;
    }
    // A game folder whose history holds eleven lost Easy matches, a story
    // draw and, newest, a daily match won on 2026-12-15: three pages of the
    // records screen.
    void KeepPastMatches() {
        LeaveScratchDir(dir_);
        dir_ = EnterScratchFolder(SaveTextFor(0));
        ASSERT_EQ(0, OpenRecords(path_, 100));
        FillWonMatch();
        for (int i = 0; i < 11; ++i)
            ASSERT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyEasy, RecordLost, nullptr));
        ASSERT_EQ(0, RecordCurrentMatch(RecordModeStory, 3, RecordDraw, nullptr));
        ASSERT_EQ(0, RecordCurrentMatch(RecordModeDaily, DifficultyHard, RecordWon, "2026-12-15"));
    }
    ScratchDir dir_;
    const std::string path_ = "records.sqlite3";
};

// ---- the solver -----------------------------------------------------------------

TEST(ReviewSolver, PositionsWorkedByHand) {
    struct Position {
        const char* what;
        std::vector<int> possible;
        int bestCall;
        double bestLeft;
        int couldWin;
        double bestPlayCalls;
    };
    const Position positions[] = {
        // One left: call it.
        {"one", Indices({123}), 123, 1.0, 1, 1.0},
        // 123 or 132: either could win; the lower goes first.
        {"two", Indices({123, 132}), 123, 1.0, 1, 1.5},
        // 132 splits 123 / 132 / 213 into three (1-2, 3-0, 0-3); 123 only into two.
        {"three", Indices({123, 132, 213}), 132, 1.0, 1, 1.0 + 2.0 / 3.0},
        // Only the units differ: no candidate splits them (the others all answer
        // 2-0), while 034 parts 3 (0-1) / 4 (1-0) / 5 and 6 (0-0).
        {"units", Indices({123, 124, 125, 126}), 34, 1.5, 0, 2.25},
    };
    for (const Position& p : positions) {
        SCOPED_TRACE(p.what);
        double left = 0;
        const int best = BestCallIndex(p.possible.data(), static_cast<int>(p.possible.size()), &left);
        EXPECT_EQ(p.bestCall, AllNumbers720()[best]);
        EXPECT_DOUBLE_EQ(p.bestLeft, left);
        bool could = false;
        for (int i : p.possible) could = could || i == best;
        EXPECT_EQ(p.couldWin != 0, could);
        EXPECT_NEAR(p.bestPlayCalls, BestPlayCalls(p.possible.data(), static_cast<int>(p.possible.size())), 1e-9);
    }
    // Against all 720 every first call is alike: 123 leaves 720 - 1 others in
    // classes whose squares sum as counted here independently.
    std::vector<int> all(NumberCount);
    for (int i = 0; i < NumberCount; ++i) all[i] = i;
    long long counts[4][4] = {};
    for (const Number& n : matchtest::AllNumbers()) {
        auto a = Score(Number{{1, 2, 3}}, n);
        counts[a.first][a.second]++;
    }
    double sum = 0;
    for (auto& row : counts)
        for (long long c : row) sum += static_cast<double>(c * c);
    EXPECT_NEAR(sum / 720, ExpectedLeftOfCall(Index(123), all.data(), NumberCount), 1e-9);
    double left = 0;
    EXPECT_EQ(12, AllNumbers720()[BestCallIndex(all.data(), NumberCount, &left)]);  // the lowest of equals
    EXPECT_NEAR(sum / 720, left, 1e-9);
}

TEST(ReviewSolver, MatchReviewCountsItemsAndCalls) {
    // 456 0-0 leaves the 7*6*5 numbers without 4, 5, 6; LOW LOW LOW leaves
    // those of 0-3 only (4*3*2); slash 2 leaves 012 and 123 in every order
    // (12); 123 wins.
    const ReviewCommand commands[] = {
        {456, 0, 0, {0, 0, 0}, 0},
        {LogCodeHighLow, ResultFiller, -1, {'L', 'L', 'L'}, 0},
        {LogCodeSlash, ResultFiller, -1, {0, 0, 0}, 2},
        {123, 3, 0, {0, 0, 0}, 0},
    };
    MatchReview r;
    ReviewMatch(commands, 4, &r);
    ASSERT_EQ(4, r.turnCount);
    const int before[] = {720, 210, 24, 12}, after[] = {210, 24, 12, 1};
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(before[t], r.turns[t].before);
        EXPECT_EQ(after[t], r.turns[t].after);
        EXPECT_NEAR(std::log2(double(before[t]) / after[t]), r.turns[t].bits, 1e-9);
        if (commands[t].code < 100 || commands[t].code > 999 || commands[t].code % 111 != 0) {
            EXPECT_LE(r.turns[t].bestExpectedLeft, r.turns[t].expectedLeft + 1e-9);  // no call beats the best
        }
    }
    // LOW LOW LOW leaves fewer on average than any call could have (29.7 against 43.3).
    EXPECT_LT(r.turns[1].expectedLeft, r.turns[1].bestExpectedLeft);
    EXPECT_EQ(ReviewBest, r.turns[1].mark);
    EXPECT_EQ(ReviewBest, r.turns[0].mark);  // every first call is as good as any
    EXPECT_EQ(ReviewBest, r.turns[3].mark);  // a win, whatever a best call would have left
    EXPECT_TRUE(r.solved);
    EXPECT_EQ(4, r.marks[0] + r.marks[1] + r.marks[2]);
    char line[256];
    ReviewSummary(r, line, sizeof line);
    EXPECT_NE(std::string::npos, std::string(line).find("4手で正解"));

    // High Tide swapped the number after 456 0-0 (answered for 123): the
    // review counts from the 60 numbers of digits 5 to 9 on, and finds 678,
    // which the old answer alone would have ruled out.
    ReviewCommand swapped[] = {{456, 0, 0, {0, 0, 0}, 0, 0}, {678, 3, 0, {0, 0, 0}, 0, 1}};
    ReviewMatch(swapped, 2, &r);
    EXPECT_EQ(60, r.turns[1].before);
    EXPECT_EQ(1, r.turns[1].after);
    EXPECT_TRUE(r.solved);
    swapped[1].newNumber = 0;
    ReviewMatch(swapped, 2, &r);
    EXPECT_EQ(0, r.turns[1].after);  // what the review showed before it knew of the swap

    // A call that repeats what is known teaches nothing and is weak; a match
    // not solved tells how many calls best play still needed.
    const ReviewCommand idle[] = {{456, 0, 0, {0, 0, 0}, 0}, {456, 0, 0, {0, 0, 0}, 0}};
    ReviewMatch(idle, 2, &r);
    EXPECT_EQ(210, r.turns[1].after);
    EXPECT_EQ(0.0, r.turns[1].bits);
    EXPECT_EQ(ReviewWeak, r.turns[1].mark);
    EXPECT_FALSE(r.solved);
    EXPECT_EQ(210, r.possibleLeft);
    EXPECT_GT(r.bestPlayCallsLeft, 2.0);
    ReviewSummary(r, line, sizeof line);
    EXPECT_NE(std::string::npos, std::string(line).find("残り210通り"));
}

// ---- the daily number -------------------------------------------------------------

TEST(DailyNumber, DatesAndShareText) {
    for (const char* good : {"2026-12-16", "2024-02-29", "2000-02-29"}) EXPECT_TRUE(IsDailyDate(good)) << good;
    for (const char* bad : {"2026-13-01", "2025-00-10", "2025-02-30", "2025-04-31", "2025-01-00", "2023-02-29",
                            "1900-02-29", "2026-1-16", "2026-12-16x", "2026-12-16 ", " 2026-12-16", "2024-+2-01",
                            "2024- 2-01", "+024-02-01", "-024-02-01", "2024-02-+1", "2024/02/01", "", "today"})
        EXPECT_FALSE(IsDailyDate(bad)) << bad;

    FillWonMatch();
    EXPECT_EQ(
        "Keldrum 今日の一問 2026-12-16 4/20\n"
        "⬜⬜⬜\n"
        "🔍 HIGH&LOW\n"
        "🟩🟨🟨\n"
        "🟩🟩🟩\n",
        DailyShareText("2026-12-16"));
    g_match.matchOutcome = OutcomeCpuWon;
    EXPECT_EQ(0u, DailyShareText("2026-12-16").find("Keldrum 今日の一問 2026-12-16 X/20\n"));
    EXPECT_EQ(std::string::npos, DailyShareText("2026-12-16").find("123"));  // no number is given away
}

// Where no history can be kept, the day's one try is kept in the settings
// file: once a daily match is begun the entry is closed, for a run later
// too, and the file keeps its own choices, not the run's.
TEST_F(Records, TheDailyTryHoldsWithoutAHistory) {
    LeaveScratchDir(dir_);
    dir_ = EnterScratchFolder(SaveTextFor(0));
    StartGameState();
    const DataPaths savedPaths = g_paths;
    g_paths.settingsFile = dir_.path + "/config/settings";
    ASSERT_EQ(0, WriteSettingsFile(g_paths.settingsFile, PlayerSettings{1, 0}));
    g_settings = PlayerSettings{0, 0};  // as with --windowed
    Bot bot;
    bot.difficulty = 5;
    bot.escapeWhen = [](const Frame& f, int turns) { return f.screen == Screen::Turn && turns == 1; };
    script::SetTimeSeconds(1700000000);
    bot.Attach();
    EXPECT_EQ(-1, RunVsMatch());
    script::OnPoll(nullptr);
    EXPECT_EQ(1, g_match.dailyMatch);
    const PlayerSettings kept = ReadSettingsFile(g_paths.settingsFile);
    EXPECT_EQ(DailyDate(), kept.dailyTried);
    EXPECT_EQ(1, kept.fullscreen);

    g_settings = kept;
    script::Reset();
    ResetMatch();
    script::SetTimeSeconds(1700000000 + 3600);
    const ScreenPoint daily = DifficultySpot(5);
    script::MoveMouse(daily.x, daily.y);
    script::AtPoll(3, [] { script::SetKey(KeyDigit0 + 5, 1); });
    script::AtPoll(6, [] { script::SetKey(KeyEscape, 1); });
    EXPECT_EQ(ScreenMatchLeft, SelectDifficulty());
    EXPECT_GT(CountTexts("(今日は挑戦済み。また明日)"), 0);
    EXPECT_EQ(0, g_match.dailyMatch);
    g_paths = savedPaths;
}

// A daily match says on its turn screens that it is the daily, and for
// which day, under the player's own number; another Hard match does not.
TEST_F(Records, TheDailyMatchShowsItsDayOnTheTurnScreens) {
    LeaveScratchDir(dir_);
    dir_ = EnterScratchFolder(SaveTextFor(0));
    g_daily.forcedDate = "2026-12-16";
    for (int level : {5, static_cast<int>(DifficultyHard)}) {  // the daily entry is the fifth
        SCOPED_TRACE(level);
        StartGameState();
        script::ClearLogs();
        Bot bot;
        bot.difficulty = level;
        bot.strategy = Strategy::Cheat;
        bot.winFromTurn = 3;
        script::OnPoll([&] { bot.OnPoll(); });
        EXPECT_EQ(0, RunVsMatch());
        script::OnPoll(nullptr);
        int shown = 0;
        for (const auto& d : script::Draws())
            shown += d.op == script::Op::Text && d.name == "今日の一問 2026-12-16" && d.x == 48 && d.y == 446;
        EXPECT_EQ(level == DifficultyHard, shown == 0);
    }
    g_daily.forcedDate.clear();
}

// ---- the history file ------------------------------------------------------------------

TEST_F(Records, WrittenReopenedAndCounted) {
    ASSERT_EQ(0, OpenRecords(path_, 100));
    FillWonMatch();
    BeginRecordedMatch(RecordModeVs, DifficultyHard, nullptr);
    // The HIGH&LOW answer is noted right after its turn, while it is the last command logged.
    g_match.playerCallLog.count = 2;
    NoteItemAnswer();
    g_match.hlLetters[0] = 'H';  // a later answer does not change the one noted
    FillWonMatch();
    ASSERT_EQ(0, FinishRecordedMatch(RecordWon));
    EXPECT_EQ(-1, FinishRecordedMatch(RecordWon));  // nothing under way any more
    // A lost Hard match, an abandoned one without a command (not kept) and one with.
    FillWonMatch();
    g_match.matchOutcome = OutcomeCpuWon;
    ASSERT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordLost, nullptr));
    ResetMatch();
    BeginRecordedMatch(RecordModeVs, DifficultyEasy, nullptr);
    EXPECT_EQ(-1, FinishRecordedMatch(RecordAbandoned));
    AppendEntry(&g_match.playerCallLog, CallEntry{CallNumber, 987, {0, 0}});
    BeginRecordedMatch(RecordModeVs, DifficultyEasy, nullptr);
    EXPECT_EQ(0, FinishRecordedMatch(RecordAbandoned));
    CloseRecords();

    ASSERT_EQ(0, OpenRecords(path_, 100));
    const RecordsSummary s = ReadRecordsSummary("2026-12-16");
    EXPECT_EQ(2, s.vs[DifficultyHard].played);
    EXPECT_EQ(1, s.vs[DifficultyHard].won);
    EXPECT_EQ(0, s.vs[DifficultyHard].currentStreak);
    EXPECT_EQ(1, s.vs[DifficultyHard].bestStreak);
    EXPECT_EQ(MatchScore(2, 4), s.vs[DifficultyHard].bestScore);
    EXPECT_DOUBLE_EQ(4.0, s.vs[DifficultyHard].averageWinTurns);
    EXPECT_EQ(1, s.vs[DifficultyHard].winsByTurns[4]);
    EXPECT_EQ(0, s.vs[DifficultyEasy].played);
    EXPECT_EQ(1, s.vs[DifficultyEasy].abandoned);

    RawDb raw(path_);
    EXPECT_EQ(RecordsSchemaVersion, raw.Int("PRAGMA user_version"));
    EXPECT_EQ("045", raw.Text("SELECT player_number FROM matches WHERE id = 1"));
    EXPECT_EQ("123", raw.Text("SELECT cpu_number FROM matches WHERE id = 1"));
    EXPECT_EQ(7, raw.Int("SELECT count(*) FROM calls WHERE match_id = 1"));
    EXPECT_EQ("LLL", raw.Text("SELECT item_answer FROM calls WHERE match_id = 1 AND command = 'HIGH&LOW'"));
    EXPECT_EQ("012", raw.Text("SELECT command FROM calls WHERE match_id = 1 AND side = 'cpu' AND seq = 2"));
    EXPECT_EQ(1, raw.Int("SELECT turns FROM matches WHERE outcome = 'abandoned'"));
}

TEST_F(Records, StoryRunsAndDailyTries) {
    ASSERT_EQ(0, OpenRecords(path_, 100));
    FillWonMatch();
    // Two story runs: won 1, 2, lost 3; then won 1 to 4.
    const int outcomes[][2] = {{1, RecordWon}, {2, RecordWon}, {3, RecordLost}, {1, RecordWon},
                               {2, RecordWon}, {3, RecordWon}, {4, RecordWon}};
    for (const auto& o : outcomes) ASSERT_EQ(0, RecordCurrentMatch(RecordModeStory, o[0], o[1], nullptr));

    EXPECT_FALSE(DailyTried("2026-12-15"));
    BeginRecordedMatch(RecordModeDaily, DifficultyHard, "2026-12-15");
    EXPECT_TRUE(DailyTried("2026-12-15"));  // taken at once, before the end
    ASSERT_EQ(0, FinishRecordedMatch(RecordWon));
    BeginRecordedMatch(RecordModeDaily, DifficultyHard, "2026-12-16");
    ASSERT_EQ(0, FinishRecordedMatch(RecordWon));
    // A second try of a day cannot be written beside the first.
    RawDb raw(path_);
    EXPECT_NE(SQLITE_OK, raw.Exec("INSERT INTO matches(mode, level, played_at, outcome, turns, score, cpu_number,"
                                  " daily_date) VALUES('daily', 4, 'x', 'won', 1, 1, '123', '2026-12-16')"));
    EXPECT_EQ(1, raw.Int("SELECT count(*) FROM matches WHERE daily_date = '2026-12-15'"));

    const RecordsSummary s = ReadRecordsSummary("2026-12-16");
    EXPECT_EQ(6, s.story.won);
    EXPECT_EQ(4, s.storyBestRun);
    EXPECT_EQ(1, s.storyCleared);
    EXPECT_EQ(2, s.daily.won);
    EXPECT_EQ(2, s.daily.currentStreak);
    EXPECT_TRUE(s.dailyTriedToday);
    // The screen's story line: its matches in the level's columns, the best
    // run the tournament's (4, across the continue), and the clears.
    script::ClearLogs();
    DrawRecordsScreen(s, DifficultyHard);
    std::vector<std::pair<int, std::string>> storyRow;
    for (const auto& d : script::Draws())
        if (d.op == script::Op::Text && d.y == 320) storyRow.emplace_back(d.x, d.name);
    const std::vector<std::pair<int, std::string>> expected = {
        {40, "ストーリー"}, {174, "7"}, {228, "6"}, {276, "1"}, {324, "0"},
        {378, "0"},       {420, "86%"}, {476, std::to_string(s.story.currentStreak)}, {524, "4"}};
    EXPECT_EQ(expected, storyRow);
    EXPECT_GT(CountTexts("ストーリーのクリア 1回"), 0);
    EXPECT_EQ(0, ReadRecordsSummary("2026-12-18").daily.currentStreak);  // a day missed
}

// Left after a first command: counted apart, and the streak runs on through
// it; left before: no match at all. Losses and draws apart from the wins,
// and the levels and the daily number added up.
TEST_F(Records, AbandonedMatchesStandApartFromTheStreaks) {
    ASSERT_EQ(0, OpenRecords(path_, 100));
    FillWonMatch();
    const int hard[] = {RecordWon, RecordAbandoned, RecordWon, RecordLost, RecordDraw, RecordWon, RecordAbandoned};
    for (int outcome : hard) ASSERT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyHard, outcome, nullptr));
    ASSERT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyEasy, RecordLost, nullptr));
    // Daily: won, left after a call, won on three days running; a fourth
    // day's try left before its first call.
    const char* days[] = {"2026-12-13", "2026-12-14", "2026-12-15"};
    const int daily[] = {RecordWon, RecordAbandoned, RecordWon};
    for (int d = 0; d < 3; ++d) ASSERT_EQ(0, RecordCurrentMatch(RecordModeDaily, DifficultyHard, daily[d], days[d]));
    ResetMatch();
    BeginRecordedMatch(RecordModeDaily, DifficultyHard, "2026-12-16");
    FinishRecordedMatch(RecordAbandoned);

    const RecordsSummary s = ReadRecordsSummary("2026-12-16");
    const LevelRecord& h = s.vs[DifficultyHard];
    EXPECT_EQ(5, h.played);
    EXPECT_EQ(3, h.won);
    EXPECT_EQ(1, h.lost);
    EXPECT_EQ(1, h.drawn);
    EXPECT_EQ(2, h.abandoned);
    EXPECT_EQ(1, h.currentStreak);  // the win after the draw; the last match left
    EXPECT_EQ(2, h.bestStreak);     // won, left, won
    EXPECT_EQ(2, s.daily.played);
    EXPECT_EQ(1, s.daily.abandoned);
    EXPECT_EQ(2, s.daily.currentStreak);  // three days running, one of them left
    EXPECT_TRUE(s.dailyTriedToday);       // though the try of today is no match
    EXPECT_EQ(8, s.total.played);
    EXPECT_EQ(5, s.total.won);
    EXPECT_EQ(2, s.total.lost);
    EXPECT_EQ(1, s.total.drawn);
    EXPECT_EQ(3, s.total.abandoned);
    EXPECT_DOUBLE_EQ(4.0, s.total.averageWinTurns);
    EXPECT_EQ(5, s.total.winsByTurns[4]);
    EXPECT_EQ(11, CountRecordedMatches());  // the placeholder is not listed
}

// つづきから: a start from the lost match goes on with the run it left.
TEST_F(Records, AContinuedTournamentCountsAsClearedWithItsWholeRun) {
    ASSERT_EQ(0, OpenRecords(path_, 100));
    FillWonMatch();
    const int runs[][2] = {
        {1, RecordWon},  {2, RecordWon},       {3, RecordLost},  // lost the final,
        {3, RecordDraw}, {3, RecordWon},       {4, RecordWon},   // continued twice, cleared
        {1, RecordWon},  {2, RecordAbandoned},                   // a new run from the opening, left
        {2, RecordWon},                                          // and continued from where it was left
    };
    for (const auto& r : runs) ASSERT_EQ(0, RecordCurrentMatch(RecordModeStory, r[0], r[1], nullptr));
    const RecordsSummary s = ReadRecordsSummary("2026-12-16");
    EXPECT_EQ(1, s.storyCleared);
    EXPECT_EQ(4, s.storyBestRun);
    EXPECT_EQ(6, s.story.won);
    EXPECT_EQ(1, s.story.lost);
    EXPECT_EQ(1, s.story.drawn);
    EXPECT_EQ(1, s.story.abandoned);
}

TEST_F(Records, UpgradedInPlaceFromVersion1) {
    {
        RawDb raw(path_);
        ASSERT_EQ(
            SQLITE_OK,
            raw.Exec("CREATE TABLE matches(id INTEGER PRIMARY KEY, mode TEXT NOT NULL, level INTEGER NOT NULL,"
                     " played_at TEXT NOT NULL, outcome TEXT NOT NULL, turns INTEGER NOT NULL, score INTEGER NOT NULL,"
                     " player_number TEXT, cpu_number TEXT NOT NULL);"
                     "CREATE TABLE calls(match_id INTEGER NOT NULL REFERENCES matches(id) ON DELETE CASCADE,"
                     " side TEXT NOT NULL, seq INTEGER NOT NULL, command TEXT NOT NULL, eat INTEGER, bite INTEGER,"
                     " PRIMARY KEY(match_id, side, seq));"
                     "INSERT INTO matches VALUES(1, 'vs', 3, '2026-01-02 10:00:00', 'won', 6, 7760, '012', '345');"
                     "INSERT INTO calls VALUES(1, 'player', 1, '345', 3, 0);"
                     "PRAGMA user_version = 1;"));
    }
    ASSERT_EQ(0, OpenRecords(path_, 100));
    EXPECT_EQ(1, ReadRecordsSummary("2026-12-16").vs[DifficultyNormal].won);
    FillWonMatch();
    ASSERT_EQ(0, RecordCurrentMatch(RecordModeDaily, DifficultyHard, RecordWon, "2026-12-16"));
    RawDb raw(path_);
    EXPECT_EQ(RecordsSchemaVersion, raw.Int("PRAGMA user_version"));
    EXPECT_EQ(2, raw.Int("SELECT count(*) FROM matches"));
    EXPECT_EQ("2026-12-16", raw.Text("SELECT daily_date FROM matches WHERE id = 2"));
    EXPECT_EQ("", raw.Text("SELECT item_answer FROM calls WHERE match_id = 1"));
}

TEST_F(Records, DamagedOrForeignFileMovedAsideAndAFreshOneMade) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"not a database", [&] { WriteFileText(path_, std::string(4096, 'x')); }},
        {"another program's database",
         [&] {
             RawDb raw(path_);
             raw.Exec("CREATE TABLE notes(text TEXT)");
         }},
        {"truncated",
         [&] {
             {
                 RawDb raw(path_);
                 raw.Exec("CREATE TABLE t(x); PRAGMA user_version = 2;");
                 for (int i = 0; i < 200; ++i) raw.Exec("INSERT INTO t VALUES(randomblob(200))");
             }
             std::string text = ReadFileText(path_);
             WriteFileText(path_, text.substr(0, 2 * 4096 + 100));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : FilesStartingWith(path_)) unlink(f.c_str());
        c.make();
        const std::string old = ReadFileText(path_);
        testing::internal::CaptureStderr();
        ASSERT_EQ(0, OpenRecords(path_, 100));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, err.find("was damaged")) << err;
        std::vector<std::string> aside;
        for (const std::string& f : FilesStartingWith(path_ + ".damaged-")) aside.push_back(f);
        ASSERT_EQ(1u, aside.size());
        EXPECT_EQ(old, ReadFileText(aside[0]));
        EXPECT_NE(std::string::npos, err.find(aside[0]));
        FillWonMatch();
        EXPECT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordWon, nullptr));
        EXPECT_EQ(1, ReadRecordsSummary("2026-12-16").vs[DifficultyHard].played);
        CloseRecords();
    }
}

TEST_F(Records, HeldByAnotherCopyWaitsThenRecordsNothing) {
    ASSERT_EQ(0, OpenRecords(path_, 100));
    CloseRecords();
    RawDb other(path_);
    sqlite3_busy_timeout(other.db, 0);
    ASSERT_EQ(SQLITE_OK, other.Exec("BEGIN EXCLUSIVE"));
    // Opening while the other copy writes: left alone, not taken for damaged.
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, OpenRecords(path_, 100));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("another running copy")) << err;
    EXPECT_TRUE(FilesStartingWith(path_ + ".damaged-").empty());
    FillWonMatch();
    EXPECT_EQ(-1, RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordWon, nullptr));  // not open: nothing
    ASSERT_EQ(SQLITE_OK, other.Exec("COMMIT"));

    // Open, then the other copy holds the file through the end of a match.
    ASSERT_EQ(0, OpenRecords(path_, 100));
    ASSERT_EQ(SQLITE_OK, other.Exec("BEGIN EXCLUSIVE"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordWon, nullptr));
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("this match is not recorded")) << err;
    ASSERT_EQ(SQLITE_OK, other.Exec("COMMIT"));
    EXPECT_EQ(0, other.Int("SELECT count(*) FROM matches"));
    EXPECT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordWon, nullptr));  // free again
    EXPECT_EQ(1, other.Int("SELECT count(*) FROM matches"));
}

TEST_F(Records, KillDuringWritesLosesAtMostTheMatchBeingWritten) {
    ASSERT_EQ(0, OpenRecords(path_, 100));
    CloseRecords();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes matches without end until killed.
        if (OpenRecords(path_, 2000) != 0) _exit(3);
        FillWonMatch();
        for (;;) RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordWon, nullptr);
    }
    {
        RawDb watch(path_);
        for (int tries = 0; tries < 2000 && watch.Int("SELECT count(*) FROM matches") < 8; ++tries) usleep(5000);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_EQ(0, OpenRecords(path_, 1000));  // the journal is rolled back, nothing is moved aside
    EXPECT_TRUE(FilesStartingWith(path_ + ".damaged-").empty());
    RawDb raw(path_);
    EXPECT_EQ("ok", raw.Text("PRAGMA integrity_check"));
    const int matches = raw.Int("SELECT count(*) FROM matches");
    EXPECT_GE(matches, 8);
    // Every match kept is whole: all seven calls.
    EXPECT_EQ(0, raw.Int("SELECT count(*) FROM matches m WHERE (SELECT count(*) FROM calls c"
                         " WHERE c.match_id = m.id) != 7"));
}

TEST_F(Records, ProgramEndingMidMatchRecordsItAsAbandoned) {
    // The story and the pause end the program when the window is closed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (OpenRecords(path_, 1000) != 0) _exit(3);
        FillWonMatch();
        g_match.matchOutcome = OutcomeRunning;
        BeginRecordedMatch(RecordModeStory, 2, nullptr);
        std::exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(1, WEXITSTATUS(status));
    RawDb raw(path_);
    EXPECT_EQ("story", raw.Text("SELECT mode FROM matches"));
    EXPECT_EQ("abandoned", raw.Text("SELECT outcome FROM matches"));
    EXPECT_EQ(2, raw.Int("SELECT level FROM matches"));
    EXPECT_EQ(4, raw.Int("SELECT turns FROM matches"));
}

// SQLite opens the files it keeps beside the history as files, on the
// game's thread: a FIFO there blocks it for good (a journal is opened to see
// whether it is hot). Each is found first and the history is not kept. The
// open runs in a child under an alarm, so a hang fails at once.
TEST_F(Records, ASpecialFileBesideTheHistoryIsNeverOpened) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        for (const bool fifo : {true, false}) {
            const std::string special = path_ + suffix;
            SCOPED_TRACE(special + (fifo ? " a FIFO" : " a folder"));
            ASSERT_EQ(0, std::system("rm -rf records.sqlite3*"));
            if (*suffix) {
                ASSERT_EQ(0, OpenRecords(path_, 100));
                FillWonMatch();
                ASSERT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordWon, nullptr));
                CloseRecords();
            }
            ASSERT_EQ(0, fifo ? mkfifo(special.c_str(), 0644) : mkdir(special.c_str(), 0755));
            testing::internal::CaptureStderr();
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                alarm(5);
                _exit(OpenRecords(path_, 100) == -1 ? 0 : 1);
            }
            int status = 0;
            waitpid(child, &status, 0);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            EXPECT_NE(std::string::npos, err.find("cannot keep the match history in " + path_ + ": " + special +
                                                  (fifo ? ": it is a named pipe" : ": it is a folder")))
                << err;
            EXPECT_TRUE(FilesStartingWith(path_ + ".damaged-").empty());
        }
    }
}

// Opening reads only the file's first page, so start-up (on the title
// screen) stays quick whatever the file's size. Damage inside it is found
// where the whole file is read anyway, by the records screen, or where it
// gets in a write's way: moved aside then, the history going on in a fresh
// file.
TEST_F(Records, DamageInsideIsFoundByTheRecordsScreenOrAWriteNotByOpening) {
    struct Finder {
        const char* what;
        std::function<void()> find;
        int played;  // in the fresh file
    };
    const Finder finders[] = {
        {"the records screen",
         [] {
             script::AtMs(script::NowMs() + 100, [] { script::SetKey(KeyEscape, 1); });
             script::AtMs(script::NowMs() + 160, [] { script::SetKey(KeyEscape, 0); });
             RunRecordsScreen();
         },
         0},
        {"a write", [] { EXPECT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordWon, nullptr)); }, 1},
    };
    for (const Finder& f : finders) {
        SCOPED_TRACE(f.what);
        ASSERT_EQ(0, std::system("rm -rf records.sqlite3*"));
        ASSERT_EQ(0, OpenRecords(path_, 100));
        FillWonMatch();
        for (int i = 0; i < 30; ++i) ASSERT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordWon, nullptr));
        CloseRecords();
        int pageSize = RawDb(path_).Int("PRAGMA page_size");
        std::string text = ReadFileText(path_);
        ASSERT_GT(text.size(), 4u * pageSize);
        text.replace(pageSize, pageSize, std::string(pageSize, 'x'));  // the matches' table
        WriteFileText(path_, text);

        testing::internal::CaptureStderr();
        EXPECT_EQ(0, OpenRecords(path_, 100));
        EXPECT_TRUE(FilesStartingWith(path_ + ".damaged-").empty());
        f.find();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, err.find("was damaged")) << err;
        EXPECT_EQ(1u, FilesStartingWith(path_ + ".damaged-").size());
        EXPECT_EQ(f.played, ReadRecordsSummary("2026-12-16").vs[DifficultyHard].played);
        CloseRecords();
    }
}

// Sees each wait of SQLite on a busy file, through the default file system
// layer it gives every connection opened meanwhile.
struct BusyWaitWatch {
    static sqlite3_vfs* real;
    static sqlite3_vfs watch;
    static std::vector<script::Picture> shownAtWaits;
    static int Sleep(sqlite3_vfs*, int microseconds) {
        shownAtWaits.push_back(script::ShownPicture());
        return real->xSleep(real, microseconds);
    }
    BusyWaitWatch() {
        real = sqlite3_vfs_find(nullptr);
        watch = *real;
        watch.zName = "busy-wait-watch";
        watch.xSleep = Sleep;
        shownAtWaits.clear();
        sqlite3_vfs_register(&watch, 1);
    }
    ~BusyWaitWatch() { sqlite3_vfs_unregister(&watch); }
};
sqlite3_vfs* BusyWaitWatch::real = nullptr;
sqlite3_vfs BusyWaitWatch::watch;
std::vector<script::Picture> BusyWaitWatch::shownAtWaits;

// The match's write to the history waits while another copy of the game
// holds the file (taken here once the match is under way): the result
// picture is on show by then, in both modes.
TEST_F(Records, AHeldHistoryDoesNotHoldUpTheResultPicture) {
    struct Mode {
        const char* what;
        std::function<void(std::function<void(int)>)> play;  // with the bot's answer callback
    };
    const Mode modes[] = {
        {"VS",
         [](std::function<void(int)> onAnswer) {
             Bot bot;
             bot.difficulty = DifficultyEasy;
             bot.onAnswer = onAnswer;
             bot.Attach();
             RunVsMatch();
         }},
        {"story",
         [](std::function<void(int)> onAnswer) {
             storytest::StoryDriver driver;
             driver.bot.onAnswer = onAnswer;
             driver.Attach();
             RunStoryMode();
         }},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.what);
        LeaveScratchDir(dir_);
        dir_ = EnterScratchFolder(SaveTextFor(0));
        StartGameState();
        script::SetTimeSeconds(5000);
        BusyWaitWatch watch;
        ASSERT_EQ(0, OpenRecords(path_, 100));
        RawDb other(path_);
        bool held = false;
        testing::internal::CaptureStderr();
        mode.play([&](int) {
            if (!held) held = other.Exec("BEGIN EXCLUSIVE") == SQLITE_OK;
        });
        script::OnPoll(nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(held);
        EXPECT_NE(std::string::npos, err.find("this match is not recorded")) << err;
        ASSERT_FALSE(BusyWaitWatch::shownAtWaits.empty());
        for (const script::Picture& shown : BusyWaitWatch::shownAtWaits)
            EXPECT_TRUE(Shows(shown, "media/youwin.png") || Shows(shown, "media/youlose.png") ||
                        Shows(shown, "media/draw.png"));
        other.Exec("ROLLBACK");
        CloseRecords();
    }
}

// The save written after a win (two syncs) waits for the result picture too.
TEST_F(Records, TheSaveIsWrittenOnceTheWinIsOnShow) {
    LeaveScratchDir(dir_);
    dir_ = EnterScratchFolder(SaveTextFor(0));
    StartGameState();
    static std::vector<script::Picture> shownAtWrites;
    shownAtWrites.clear();
    g_fileWriteStep = [] { shownAtWrites.push_back(script::ShownPicture()); };
    Bot bot;
    bot.difficulty = DifficultyPractice;
    bot.strategy = Strategy::Solve;
    bot.Attach();
    RunVsMatch();
    script::OnPoll(nullptr);
    g_fileWriteStep = nullptr;
    ASSERT_EQ(OutcomePlayerWon, g_match.matchOutcome);
    ASSERT_FALSE(shownAtWrites.empty());
    for (const script::Picture& shown : shownAtWrites) EXPECT_TRUE(Shows(shown, "media/youwin.png"));
}

// ---- the screens ---------------------------------------------------------------------

TEST_F(Records, RecordsScreenShowsTheFiguresAndTheChart) {
    LeaveScratchDir(dir_);
    dir_ = EnterScratchFolder(SaveTextFor(0));
    ASSERT_EQ(0, OpenRecords(path_, 100));
    FillWonMatch();
    for (int turns : {4, 4, 4, 6}) {
        g_match.turnCount = turns;
        ASSERT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordWon, nullptr));
    }
    ASSERT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordLost, nullptr));
    ResetAssets();
    RequestStartupBatch();
    RequestMenuBatch();
    LoadMainBatch();
    MakeSharedColours();
    script::ClearLogs();

    // Escape after a few frames; the chart is Hard's, the level most played.
    script::AtMs(200, [] { script::SetKey(KeyEscape, 1); });
    script::AtMs(260, [] { script::SetKey(KeyEscape, 0); });
    RunRecordsScreen();
    EXPECT_EQ(0, IsKeyDown(KeyEscape));
    EXPECT_GT(CountTexts("これまでの戦績"), 0);
    EXPECT_GT(CountTexts("Hardの勝ち手数（4勝）"), 0);
    EXPECT_GT(CountTexts("80%"), 0);  // 4 of 5
    EXPECT_GT(CountTexts("4.5手"), 0);
    EXPECT_GT(CountTexts("ストーリーのクリア 0回"), 0);

    // One frame drawn directly: 7 blocks for the three wins in 4 turns, 2 for the one in 6.
    script::ClearLogs();
    DrawRecordsScreen(ReadRecordsSummary("2026-12-16"), DifficultyHard);
    std::vector<int> blocksAtX;
    for (const auto& d : script::Draws())
        if (d.op == script::Op::Image && d.name == "media/bar.png") blocksAtX.push_back(d.x);
    EXPECT_EQ(7 + 2, static_cast<int>(blocksAtX.size()));
    EXPECT_EQ(7, std::count(blocksAtX.begin(), blocksAtX.end(), 52 + 28 * 3));
    EXPECT_EQ(2, std::count(blocksAtX.begin(), blocksAtX.end(), 52 + 28 * 5));
    EXPECT_EQ(2, CountTexts("3"));  // the count over the turn-4 bar and the turn label 3
}

// The pages after the figures list the matches newest first; a click on one
// opens its review from the calls kept, one on a daily match's share entry
// puts its share text on the clipboard again.
TEST_F(Records, PastMatchesArePagedAndEachOpensItsReview) {
    KeepPastMatches();
    const std::string share = DailyShareText("2026-12-15");
    StartGameState();
    script::ClearLogs();

    // → the newest ten; PageDown the rest; ← back; the daily match's share
    // entry, then its row: the review; Escape leaves the review, then the screen.
    int stage = 0;
    long long at = 200;  // the screen is up
    script::OnPoll([&] {
        if (script::NowMs() < at) return;
        at = script::NowMs() + 100;
        switch (stage++) {
            case 0: script::TapKey(KeyRight); break;
            case 1:
                EXPECT_GT(CountTexts("2/3"), 0);
                script::TapKey(KeyPageDown);
                break;
            case 2:
                EXPECT_GT(CountTexts("3/3"), 0);
                script::TapKey(KeyLeft);
                break;
            case 3:
                script::MoveMouse(540, 72 + 10);
                script::TapKey(KeyLeftButton);
                break;
            case 4:
                script::MoveMouse(200, 72 + 10);
                script::TapKey(KeyLeftButton);
                break;
            case 5: script::TapKey(KeyEscape); break;
            case 6: script::TapKey(KeyEscape); break;
            default: break;
        }
    });
    RunRecordsScreen();
    script::OnPoll(nullptr);
    EXPECT_GE(stage, 7);
    EXPECT_GT(CountTexts("今日の一問 2026-12-15"), 0);
    EXPECT_GT(CountTexts("ストーリー vs Tomine"), 0);
    EXPECT_GT(CountTexts("引き分け"), 0);
    EXPECT_GT(CountTexts("VS Easy"), 0);
    EXPECT_GT(CountTexts("4手"), 0);
    EXPECT_EQ(share, script::ClipboardText());
    EXPECT_GT(CountTexts("コピーしました"), 0);
    // The daily match's review: 456, HIGH&LOW with its kept answer, 132, 123.
    EXPECT_GT(CountTexts("対戦の振り返り"), 0);
    EXPECT_GT(CountTexts("LLL"), 0);
    EXPECT_GT(CountTexts("720→210"), 0);
    EXPECT_GT(CountTexts("3-0"), 0);
}

// The same with the gamepad alone: the shoulders turn the pages, the focus
// goes to the share entry, to a row and to ▶, A presses each, A leaves the
// review and B the screen.
TEST_F(Records, PastMatchesArePagedAndOpenedWithThePad) {
    KeepPastMatches();
    const std::string share = DailyShareText("2026-12-15");
    StartGameState();
    script::ClearLogs();

    Bot bot;
    bot.usePad = true;
    int stage = 0;
    long long at = 200;  // the screen is up
    script::OnPoll([&] {
        bot.OnPoll();
        if (bot.padGoing || bot.heldPad >= 0 || script::NowMs() < at) return;
        at = script::NowMs() + 100;
        switch (stage++) {
            case 0: bot.PressPad(GamepadRightShoulder); break;
            case 1:
                EXPECT_GT(CountTexts("2/3"), 0);
                bot.Press({540, 72 + 10});  // the daily match's share entry
                break;
            case 2:
                EXPECT_EQ(share, script::ClipboardText());
                bot.Press({200, 72 + 10});  // its row
                break;
            case 3:
                EXPECT_GT(CountTexts("対戦の振り返り"), 0);
                bot.PressPad(GamepadA);
                break;
            case 4: bot.Press({287, 21}); break;  // ▶
            case 5:
                EXPECT_GT(CountTexts("3/3"), 0);
                bot.PressPad(GamepadB);
                break;
            default: break;
        }
    });
    RunRecordsScreen();
    script::OnPoll(nullptr);
    EXPECT_GE(stage, 6);
    EXPECT_FALSE(bot.gaveUp);
    EXPECT_TRUE(script::PadPointing());
}

// Where High Tide swapped the number is kept with the match, so its review
// from the records counts from the new number on, as the result screen's does.
TEST_F(Records, AMatchKeepsWhereItsNumberChanged) {
    ASSERT_EQ(0, OpenRecords(path_, 100));
    FillWonMatch();
    g_match.oldNumberRows = 2;
    ASSERT_EQ(0, RecordCurrentMatch(RecordModeStory, 2, RecordWon, nullptr));
    g_match.oldNumberRows = 0;
    ASSERT_EQ(0, RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordWon, nullptr));
    RecordedMatch list[2];
    ASSERT_EQ(2, ReadRecordedMatches(0, list, 2));
    for (const RecordedMatch& match : list) {
        ReviewCommand stored[8], current[8];
        const int count = ReadRecordedCommands(match.id, stored, 8);
        ASSERT_EQ(4, count);
        g_match.oldNumberRows = match.mode == RecordModeStory ? 2 : 0;
        ASSERT_EQ(4, CommandsOfCurrentMatch(current, 8));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(match.mode == RecordModeStory && i == 2, stored[i].newNumber == 1) << i;
            EXPECT_EQ(current[i].newNumber, stored[i].newNumber) << i;
        }
    }
}

// A file as the version before wrote it, its item answers missing: listed
// whole, and its calls reviewed with the answers from the CPU's number.
TEST_F(Records, AFileOfTheVersionBeforeListsItsMatchesAndTheirCalls) {
    {
        RawDb raw(path_);
        ASSERT_EQ(
            SQLITE_OK,
            raw.Exec("CREATE TABLE matches(id INTEGER PRIMARY KEY, mode TEXT NOT NULL, level INTEGER NOT NULL,"
                     " played_at TEXT NOT NULL, outcome TEXT NOT NULL, turns INTEGER NOT NULL, score INTEGER NOT NULL,"
                     " player_number TEXT, cpu_number TEXT NOT NULL, daily_date TEXT);"
                     "CREATE TABLE calls(match_id INTEGER NOT NULL REFERENCES matches(id) ON DELETE CASCADE,"
                     " side TEXT NOT NULL, seq INTEGER NOT NULL, command TEXT NOT NULL, eat INTEGER, bite INTEGER,"
                     " item_answer TEXT, PRIMARY KEY(match_id, side, seq));"
                     "CREATE UNIQUE INDEX matches_daily_date ON matches(daily_date) WHERE daily_date IS NOT NULL;"
                     "INSERT INTO matches VALUES(1, 'vs', 3, '2026-01-02 10:00:00', 'won', 3, 7760, '012', '517',"
                     " NULL);"
                     "INSERT INTO calls VALUES(1, 'player', 1, 'HIGH&LOW', NULL, NULL, NULL);"
                     "INSERT INTO calls VALUES(1, 'player', 2, 'slash', NULL, NULL, '4');"
                     "INSERT INTO calls VALUES(1, 'player', 3, '517', 3, 0, NULL);"
                     "INSERT INTO calls VALUES(1, 'cpu', 1, '123', 0, 0, NULL);"
                     "INSERT INTO matches VALUES(2, 'daily', 4, '2026-01-03 09:00:00', 'abandoned', 0, 0, '012',"
                     " '345', '2026-01-03');"
                     "INSERT INTO matches VALUES(3, 'story', 2, '2026-01-04 20:00:00', 'abandoned', 2, 0, '012',"
                     " '345', NULL);"
                     "PRAGMA user_version = 2;"));
    }
    ASSERT_EQ(0, OpenRecords(path_, 100));
    EXPECT_EQ(2, CountRecordedMatches());  // not the daily try left before its first call
    RecordedMatch list[4];
    ASSERT_EQ(2, ReadRecordedMatches(0, list, 4));
    EXPECT_EQ(3, list[0].id);
    EXPECT_EQ(RecordModeStory, list[0].mode);
    EXPECT_EQ(RecordAbandoned, list[0].outcome);
    EXPECT_EQ(1, list[1].id);
    EXPECT_STREQ("2026-01-02 10:00:00", list[1].playedAt);
    EXPECT_EQ(RecordWon, list[1].outcome);
    EXPECT_EQ(3, list[1].turns);
    ReviewCommand commands[8];
    ASSERT_EQ(3, ReadRecordedCommands(1, commands, 8));
    EXPECT_EQ(LogCodeHighLow, commands[0].code);
    EXPECT_EQ(std::string("HLH"), std::string(commands[0].hl, 3));  // 5, 1, 7 against 0-4 / 5-9
    EXPECT_EQ(LogCodeSlash, commands[1].code);
    EXPECT_EQ(4, commands[1].slash);  // as kept, though 517 gives 6: a story command may swap the number
    EXPECT_EQ(517, commands[2].code);
    EXPECT_EQ(3, commands[2].eat);
    EXPECT_EQ(0, commands[2].newNumber);  // kept before the swap was: none known
    CloseRecords();
    RawDb raw(path_);
    EXPECT_EQ(RecordsSchemaVersion, raw.Int("PRAGMA user_version"));  // brought up to date in place
    EXPECT_EQ(3, raw.Int("SELECT count(*) FROM matches"));
}

TEST_F(Records, ReviewFromTheResultScreenWithV) {
    LeaveScratchDir(dir_);
    dir_ = EnterScratchFolder(SaveTextFor(0));
    StartGameState();
    ASSERT_EQ(0, OpenRecords(path_, 100));
    Bot bot;
    bot.difficulty = DifficultyPractice;
    bot.strategy = Strategy::Solve;
    int stage = 0, idlePolls = 0;
    script::OnPoll([&] {
        if (stage == 0) {
            bool result = false;
            for (const std::string& t : script::Texts()) result = result || t.find("ナンバーは") != std::string::npos;
            if (!result) {
                bot.OnPoll();
                return;
            }
            // The result screen is up: let go of everything, then V for the review.
            script::SetButtons(0);
            stage = 1;
        } else if (stage == 1) {
            if (++idlePolls < 3) return;  // the screen sees everything let go first
            script::SetKey(KeyV, 1);
            stage = 2;
        } else if (stage == 2) {
            script::SetKey(KeyV, 0);
            stage = 3;
        } else if (stage == 3 && CountTexts("対戦の振り返り") > 0) {
            script::SetKey(KeyReturn, 1);  // leaves the review
            stage = 4;
        } else if (stage == 4) {
            script::SetKey(KeyReturn, 0);
            stage = 5;
        } else if (stage == 5 && CountImages("media/youwin.png") == 2) {
            script::SetKey(KeyReturn, 1);  // leaves the result screen drawn again
            stage = 6;
        } else if (stage == 6) {
            script::SetKey(KeyReturn, 0);
        }
    });
    script::SetTimeSeconds(5000);
    EXPECT_EQ(0, RunVsMatch());
    script::OnPoll(nullptr);
    ASSERT_EQ(OutcomePlayerWon, g_match.matchOutcome);
    EXPECT_EQ(6, stage);
    EXPECT_EQ(2, CountImages("media/review.png"));  // on the result screen, drawn again after the review
    // One row per turn: the first starts from all 720 numbers, the last is the win.
    EXPECT_GT(CountTexts("3-0"), 0);
    bool firstRow = false;
    for (const std::string& t : script::Texts()) firstRow = firstRow || t.rfind("720→", 0) == 0;
    EXPECT_TRUE(firstRow);
    // The match is in the history, once.
    EXPECT_EQ(1, ReadRecordsSummary("2026-12-16").vs[DifficultyPractice].won);
}

// Each result screen draws its review button where its picture leaves room;
// a click there, wherever that is, opens the review.
TEST_F(Records, AClickOnEachResultsReviewButtonOpensTheReview) {
    LeaveScratchDir(dir_);
    dir_ = EnterScratchFolder(SaveTextFor(0));
    for (int outcome : {OutcomeCpuWon, OutcomePlayerWon, OutcomeDraw}) {
        SCOPED_TRACE(outcome);
        StartGameState();
        g_match.difficulty = DifficultyNormal;
        const int secret[3] = {1, 2, 3}, call[3] = {4, 5, 6};
        for (int i = 0; i < 3; ++i) g_match.cpuSecret[i] = secret[i];
        AppendNumber(&g_match.playerCallLog, NumberOf(call));
        StoreResult(&g_match.playerCallLog, JudgeCall(call, secret));
        g_match.turnCount = 1;
        g_match.matchOutcome = outcome;
        int stage = 0;
        script::OnPoll([&] {
            const script::DrawRecord* button = nullptr;
            for (const auto& d : script::Draws())
                if (d.op == script::Op::Image && d.name == "media/review.png") button = &d;
            if (stage == 0 && button) {
                script::MoveMouse(button->x + 75, button->y + 20);
                script::SetButtons(MouseLeft);
                stage = 1;
            } else if (stage == 1) {
                script::SetButtons(0);
                stage = 2;
            } else if (stage == 2 && CountTexts("対戦の振り返り") > 0) {
                script::SetKey(KeyReturn, 1);  // leaves the review
                stage = 3;
            } else if (stage == 3) {
                script::SetKey(KeyReturn, 0);
                stage = 4;
            } else if (stage == 4 && CountImages("media/review.png") == 2) {
                script::SetKey(KeyReturn, 1);  // leaves the result screen drawn again
                stage = 5;
            } else if (stage == 5) {
                script::SetKey(KeyReturn, 0);
            }
        });
        ShowVsResult();
        script::OnPoll(nullptr);
        EXPECT_EQ(5, stage);
    }
}

}  // namespace
