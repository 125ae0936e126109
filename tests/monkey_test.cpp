// The monkey: random input through the real screens, from the title through
// every mode the menu offers, on the scripted platform. Clicks anywhere (and
// often on the buttons), moves, Escape, the space bar, buttons held for a
// while, and the window closed at a random moment. After every pass the
// match state must be sound; every loop must end once the window is closed.
//
// Each run is one seed. A failure names its seed; replay it alone with
//   KELDRUM_MONKEY_SEED=<seed> build/keldrum_tests --gtest_filter='Monkey.*'
// KELDRUM_MONKEY_PASSES sets the total number of passes (default 200000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "match/screen_layout.h"
#include "match_screen_bot.h"

namespace {

using namespace matchtest;

struct MonkeyStop {};  // thrown from a pass to abandon a run that went wrong

// Places worth clicking more often than chance would: the menu buttons, the
// difficulty buttons and the number pad in both layouts (with cancel in VS,
// the story's special command in its place there).
std::vector<Spot> MakeBusySpots() {
    std::vector<Spot> spots = {{150, 75}, {150, 135}, {150, 195}, {150, 255}};  // main menu
    for (int level = DifficultyPractice; level <= DifficultyHard; ++level) spots.push_back(DifficultySpot(level));
    const int digits[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    for (ScreenLayout layout : {LayoutVs, LayoutStory}) {
        const int padTop = kPadTops[LayoutRow(layout)];
        for (int d : digits) spots.push_back(PadButtonSpot(d, padTop));
        for (int b : {ButtonHighLow, ButtonSlash, layout == LayoutVs ? ButtonCancel : ButtonSpecial})
            spots.push_back(PadButtonSpot(b, padTop));
    }
    return spots;
}
const std::vector<Spot> BusySpots = MakeBusySpots();

bool DistinctDigits(const int d[3]) {
    for (int i = 0; i < 3; ++i)
        if (d[i] < 0 || d[i] > 9) return false;
    return d[0] != d[1] && d[0] != d[2] && d[1] != d[2];
}

bool ValidCallNumber(int value) {
    if (value < 0 || value > 999) return false;
    int d[3] = {value / 100, value / 10 % 10, value % 10};
    return DistinctDigits(d);
}

bool ValidResult(int eat, int bite) { return eat >= 0 && bite >= 0 && eat + bite <= 3; }

bool Unanswered(const CallEntry& e) { return e.answer.eat == -1 && e.answer.bite == -1; }

// Length of a call log in *length; "" when its entries are sound.
std::string CheckCallLog(const CallLog& log, bool items, int* length) {
    const int n = log.count;
    if (n < 0 || n > LogCapacity) return "count " + std::to_string(n);
    for (int i = n; i < LogCapacity; ++i)
        if (log.entries[i].kind != CallEmpty || !Unanswered(log.entries[i]))
            return "an entry after the end at " + std::to_string(i);
    for (int i = 0; i < n; ++i) {
        const CallEntry& e = log.entries[i];
        const bool item = e.kind == CallHighLow || e.kind == CallSlash || e.kind == CallSpecial;
        if (!(items && item) && !(e.kind == CallNumber && ValidCallNumber(e.number)))
            return "entry " + std::to_string(i) + " is " + std::to_string(e.kind) + "/" + std::to_string(e.number);
        if (item && !Unanswered(e)) return "item " + std::to_string(i) + " has an answer";
    }
    *length = n;
    return "";
}

// The answered calls come first, each answer sound.
std::string CheckAnswers(const CallLog& log) {
    bool waiting = false;
    for (int i = 0; i < log.count; ++i) {
        const CallEntry& e = log.entries[i];
        if (e.kind != CallNumber) continue;
        if (Unanswered(e)) {
            waiting = true;
        } else if (waiting) {
            return "an answer after a gap at " + std::to_string(i);
        } else if (!ValidResult(e.answer.eat, e.answer.bite)) {
            return "answer " + std::to_string(i) + " is " + std::to_string(e.answer.eat) + "/" +
                   std::to_string(e.answer.bite);
        }
    }
    return "";
}

// The match state's invariants; "" when they hold.
std::string CheckMatch() {
    const MatchState& m = g_match;
    if (m.bills < 0) return "bills " + std::to_string(m.bills);
    if (m.turnCount < 0 || m.turnCount >= LogCapacity) return "turnCount " + std::to_string(m.turnCount);
    if (m.matchOutcome != OutcomeRunning && m.matchOutcome != OutcomePlayerWon && m.matchOutcome != OutcomeCpuWon &&
        m.matchOutcome != OutcomeDraw)
        return "matchOutcome " + std::to_string(m.matchOutcome);
    if (m.turnCount > 0) {
        if (!DistinctDigits(m.cpuSecret)) return "the CPU's secret has repeated or bad digits";
        if (m.difficulty != DifficultyPractice && !DistinctDigits(m.playerSecret))
            return "the player's secret has repeated or bad digits";
    }
    int playerCalls = 0, cpuCalls = 0;
    std::string problem = CheckCallLog(m.playerCallLog, true, &playerCalls);
    if (!problem.empty()) return "player's log: " + problem;
    problem = CheckCallLog(m.cpuCallLog, false, &cpuCalls);
    if (!problem.empty()) return "CPU's log: " + problem;
    // A command is logged while the turn is read, before turnCount counts it.
    if (playerCalls > m.turnCount + 1)
        return std::to_string(playerCalls) + " player commands in " + std::to_string(m.turnCount) + " turns";
    if (cpuCalls > m.turnCount)
        return std::to_string(cpuCalls) + " CPU calls in " + std::to_string(m.turnCount) + " turns";
    problem = CheckAnswers(m.playerCallLog);
    if (!problem.empty()) return "player's answers: " + problem;
    problem = CheckAnswers(m.cpuCallLog);
    if (!problem.empty()) return "CPU's answers: " + problem;
    return "";
}

enum { PassesAfterCloseLimit = 100000 };

struct Monkey {
    unsigned seed;
    std::mt19937 random;
    long long closeAtPass;  // the window is closed at this pass of the run
    long long passes = 0;
    long long closedAtPass = -1;
    long long modesChosen = 0;  // choice sounds heard: a mode was entered
    long long turnsSeen = 0;    // passes at which the turn count went up
    int lastTurnCount = 0;
    int holdPasses = 0;         // passes the left button stays down
    int keyPasses[2] = {0, 0};  // Escape, space: passes left down
    std::string failure;

    Monkey(unsigned s, long long budget) : seed(s), random(s) {
        closeAtPass = budget / 4 + static_cast<long long>(random() % static_cast<unsigned>(budget * 3 / 4 + 1));
    }

    int Roll(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    void Fail(const std::string& what) {
        std::ostringstream message;
        message << "monkey seed " << seed << ", pass " << passes << ": " << what;
        failure = message.str();
        throw MonkeyStop{};
    }

    void MoveSomewhere() {
        if (Roll(2) == 0) {
            const Spot& s = BusySpots[Roll(static_cast<int>(BusySpots.size()))];
            script::MoveMouse(s.x + Roll(11) - 5, s.y + Roll(11) - 5);
        } else {
            script::MoveMouse(Roll(640), Roll(480));
        }
    }

    void CountAndClearLogs() {
        modesChosen += CountSounds(script::SoundOp::Play, "media/button68.mp3");
        script::ClearLogs();
    }

    void Pass() {
        ++passes;
        std::string problem = CheckMatch();
        if (!problem.empty()) Fail(problem);
        if (script::EndPlatformCalled() && script::HandleUsesAfterEnd() > 0) Fail("a handle used after EndPlatform");
        if (script::WindowClosed()) {
            if (closedAtPass < 0) closedAtPass = passes;
            if (passes - closedAtPass > PassesAfterCloseLimit) Fail("a loop runs on after the window closed");
            return;
        }
        if (passes >= closeAtPass) {
            script::CloseWindow();
            return;
        }
        if (g_match.turnCount > lastTurnCount) ++turnsSeen;
        lastTurnCount = g_match.turnCount;
        if (passes % 2000 == 0) CountAndClearLogs();  // keeps memory flat

        // The held button and keys are let go when their time is up.
        if (holdPasses > 0 && --holdPasses == 0) script::SetButtons(0);
        const int keys[2] = {KeyEscape, KeySpace};
        for (int k = 0; k < 2; ++k)
            if (keyPasses[k] > 0 && --keyPasses[k] == 0) script::SetKey(keys[k], 0);

        int roll = Roll(1000);
        if (roll < 300) {
            // nothing this pass
        } else if (roll < 600) {
            MoveSomewhere();
        } else if (roll < 990) {
            if (holdPasses == 0) {
                MoveSomewhere();
                script::SetButtons(MouseLeft);
                // Mostly a click of one or two passes; now and then a long hold.
                holdPasses = Roll(10) == 0 ? 1 + Roll(400) : 1 + Roll(2);
            }
        } else if (roll < 993) {
            if (keyPasses[0] == 0) {
                script::SetKey(KeyEscape, 1);
                keyPasses[0] = 1 + Roll(3);
            }
        } else if (roll < 997) {
            if (keyPasses[1] == 0) {
                script::SetKey(KeySpace, 1);
                keyPasses[1] = Roll(5) == 0 ? 1 + Roll(200) : 1 + Roll(3);
            }
        } else if (roll < 998 && holdPasses == 0) {
            script::SetButtons(MouseRight);
            holdPasses = 1;
        }
    }
};

struct MonkeyTally {
    long long passes = 0, modesChosen = 0, turnsSeen = 0;
};

// One run: the game from start-up until the window closes (or the program
// ends itself). Adds what it did to the tally.
void RunMonkey(unsigned seed, long long budget, std::string* failure, MonkeyTally* tally) {
    script::Reset();
    script::SeedRandom(seed);
    script::SetTimeSeconds(1000000 + seed);
    script::SetLoadPolls(1 + static_cast<int>(seed % 5));
    Monkey monkey(seed, budget);
    script::OnPoll([&monkey] { monkey.Pass(); });
    int status = 0;
    try {
        status = RunGame();
    } catch (const script::ExitCalled& exit) {
        status = exit.status;
    } catch (const MonkeyStop&) {
        status = -100;
    } catch (const std::exception& e) {
        monkey.failure = "monkey seed " + std::to_string(seed) + ": " + e.what();
        status = -100;
    }
    script::OnPoll(nullptr);
    if (monkey.failure.empty()) {
        std::string problem = CheckMatch();
        if (!problem.empty())
            monkey.failure = "monkey seed " + std::to_string(seed) + ", at the end: " + problem;
        else if (script::HandleUsesAfterEnd() > 0)
            monkey.failure = "monkey seed " + std::to_string(seed) + ": a handle used after EndPlatform";
        else if (status != 0 && status != 1)
            monkey.failure = "monkey seed " + std::to_string(seed) + ": exit status " + std::to_string(status);
    }
    *failure = monkey.failure;
    monkey.CountAndClearLogs();
    tally->passes += monkey.passes;
    tally->modesChosen += monkey.modesChosen;
    tally->turnsSeen += monkey.turnsSeen;
}

long long EnvNumber(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::atoll(text);
}

TEST(Monkey, RandomInputThroughEveryScreenKeepsTheGameSound) {
    const long long totalPasses = EnvNumber("KELDRUM_MONKEY_PASSES", 200000);
    const long long onlySeed = EnvNumber("KELDRUM_MONKEY_SEED", -1);
    const long long budget = 30000;  // passes of one run, at most, before its window closes
    ScratchFolder dir = EnterScratchFolder(std::string(LockedMarker) + "\n0\n");
    // The logs are read only once a match has reset them; start from there.
    ResetMatch();
    MonkeyTally tally;
    int runs = 0, failures = 0;
    for (unsigned seed = 1; tally.passes < totalPasses || (onlySeed >= 0 && runs == 0); ++seed) {
        if (onlySeed >= 0) seed = static_cast<unsigned>(onlySeed);
        std::string failure;
        RunMonkey(seed, budget, &failure, &tally);
        ++runs;
        if (!failure.empty()) {
            ADD_FAILURE() << failure;
            if (++failures >= 3) break;
            ResetMatch();  // the next seed starts as it would when replayed alone
        }
        if (onlySeed >= 0) break;
        // A save file the monkey wrote stays for the next run, as for a player.
        if (!Exists("loga.gfa")) WriteFileText("loga.gfa", std::string(LockedMarker) + "\n0\n");
    }
    std::printf("monkey: %lld passes in %d runs, %lld modes entered, %lld turns played\n", tally.passes, runs,
                tally.modesChosen, tally.turnsSeen);
    LeaveScratchFolder(dir);
}

}  // namespace
