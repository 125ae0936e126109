// The CPU opponent: its hidden number, what it learns from its calls and how
// it chooses them, at every level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "cpu/cpu.h"
#include "platform/script_platform.h"

namespace {

// Exercises the CPU player through the shared g_match, with a scripted clock in place of real
// time. A test sets the difficulty and the player's number, then either forces a call or lets
// ChooseCpuCall write one to g_match.cpu.cpuCall. LearnFromCpuCall then judges that call, logs it
// and updates the knowledge the next choice draws on. Choosing must come before learning, and the
// clock must be set before choosing, because the draws are seeded from its second. Numbers travel
// as plain ints, so 057 appears as 57, and SetDigits restores the leading zero.
void SetDigits(int out[3], int number) {
    out[0] = number / 100;
    out[1] = number / 10 % 10;
    out[2] = number % 10;
}

// The range check comes first, so a stray -1 or 10 fails even when the three values differ. With
// three digits, the three pairs cover every possible repeat.
bool HasDifferentDigits(const int d[3]) {
    for (int p = 0; p < 3; ++p) {
        if (d[p] < 0 || d[p] > 9) return false;
    }
    return d[0] != d[1] && d[0] != d[2] && d[1] != d[2];
}

// The flags gather over one pass, so position does not matter: 906 and 190 both qualify, 900 does
// too, and 905 needs its last digit for neither.
bool HoldsZeroAndNine(const int d[3]) {
    bool zero = false, nine = false;
    for (int p = 0; p < 3; ++p) {
        zero = zero || d[p] == 0;
        nine = nine || d[p] == 9;
    }
    return zero && nine;
}

// Gives 10 x 9 x 8 = 720 numbers. Those with a leading zero are included, from 12 (digits 0, 1, 2)
// up to 987.
std::vector<int> ValidNumbers() {
    std::vector<int> numbers;
    for (int n = 0; n < 1000; ++n) {
        int d[3];
        SetDigits(d, n);
        if (HasDifferentDigits(d)) numbers.push_back(n);
    }
    return numbers;
}

// GoogleTest builds a new fixture for each test, but g_match and the scripted platform are global,
// so SetUp has to clear both.
class Cpu : public ::testing::Test {
protected:
    void SetUp() override {
        script::Reset();
        ResetMatch();
    }

    // Loops call this once per pass, so the reset is what keeps one pass's log and knowledge out
    // of the next. It leaves the scripted platform alone: a closed window stays closed.
    void StartMatch(int difficulty, int player) {
        ResetMatch();
        g_match.difficulty = difficulty;
        SetDigits(g_match.playerSecret, player);
    }

    // The CPU calls the given number and learns from the answer.
    Judgement CallAndLearn(int number) {
        // Writing the call directly bypasses the choice, so a test can pick the answer it wants:
        // against 123, a call of 145 gives 1EAT-0BITE.
        SetDigits(g_match.cpu.cpuCall, number);
        return LearnFromCpuCall();
    }

    // One CPU turn at the given clock second: choose, then learn.
    int Turn(long long second, Judgement* answer = nullptr) {
        script::SetTimeSeconds(second);
        ChooseCpuCall();
        // Read before learning, so the returned number is the one chosen whatever the learning
        // step does afterwards.
        const int call = NumberOf(g_match.cpu.cpuCall);
        const Judgement j = LearnFromCpuCall();
        if (answer) *answer = j;
        return call;
    }

    // Puts the knowledge into "the digit set is known" from the given call,
    // as if that call had been made and answered.
    void KnowDigitSet(int revealing, int found) {
        int d[3];
        SetDigits(d, revealing);
        g_match.cpu.digitSetFound = static_cast<DigitSetFound>(found);
        // Positions count from 1, since 0 means the digit is not in the call. For 127 this stores
        // 1 for digit 1, 2 for digit 2 and 3 for digit 7.
        for (int p = 0; p < 3; ++p) g_match.cpu.setCallPosition[d[p]] = p + 1;
        AppendNumber(&g_match.cpuCallLog, revealing);
    }

    // Chooses without learning, so a test that needs this call in the log must append it itself.
    int ChooseAt(long long second) {
        script::SetTimeSeconds(second);
        ChooseCpuCall();
        return NumberOf(g_match.cpu.cpuCall);
    }
};

// ---- the CPU's hidden number -----------------------------------------------

TEST_F(Cpu, SecretHasThreeDifferentDigitsAndHardNeverHoldsZeroAndNine) {
    // These counters keep the test from passing emptily: they show that the sampled seconds really
    // produced the numbers the rules are about.
    int zeroAndNineBelowHard = 0, leadingZero = 0;
    for (long long second = 1000; second < 4000; ++second) {
        script::SetTimeSeconds(second);
        for (int difficulty = DifficultyPractice; difficulty <= DifficultyExtra; ++difficulty) {
            g_match.difficulty = difficulty;
            ChooseCpuSecret();
            const int* s = g_match.cpuSecret;
            ASSERT_TRUE(HasDifferentDigits(s)) << second;
            // Relies on the difficulty values being in rising order, so that everything above
            // Normal follows the stricter rule.
            if (difficulty > DifficultyNormal) {
                ASSERT_FALSE(HoldsZeroAndNine(s)) << "difficulty " << difficulty << " at " << second;
            } else if (HoldsZeroAndNine(s)) {
                ++zeroAndNineBelowHard;
            }
            if (s[0] == 0) ++leadingZero;
        }
    }
    // Practice, Easy and Normal keep such a number as drawn (slash can say 9).
    EXPECT_GT(zeroAndNineBelowHard, 0);
    EXPECT_GT(leadingZero, 0);
}

TEST_F(Cpu, SecretIsTheFirstDrawsOfTheSecondAndRedrawnWholeAtHard) {
    // Find a second whose first three digits are 9, 0, 6: Normal keeps 906,
    // Hard throws the whole number away and draws again.
    long long found = -1;
    // The seed is searched for, not written down, because rand() gives different sequences in
    // different C libraries. About one seed in a thousand should fit, so the limit leaves ample
    // room.
    for (long long second = 0; second < 2000000 && found < 0; ++second) {
        srand((unsigned)second);
        // The three initialisers run from left to right, so h, t and u are the first, second and
        // third draws.
        const int h = rand() % 10, t = rand() % 10, u = rand() % 10;
        if (h == 9 && t == 0 && u == 6) found = second;
    }
    ASSERT_GE(found, 0);
    script::SetTimeSeconds(found);
    g_match.difficulty = DifficultyNormal;
    ChooseCpuSecret();
    EXPECT_EQ(NumberOf(g_match.cpuSecret), 906);
    g_match.difficulty = DifficultyHard;
    // The clock has not moved, so Hard starts from the same 9, 0, 6 and has to reject it to pass.
    ChooseCpuSecret();
    EXPECT_FALSE(HoldsZeroAndNine(g_match.cpuSecret));
    EXPECT_TRUE(HasDifferentDigits(g_match.cpuSecret));
}

TEST_F(Cpu, SecretIsTheSameWithinOneClockSecond) {
    g_match.difficulty = DifficultyHard;
    script::SetTimeSeconds(1700000000);
    ChooseCpuSecret();
    const int first = NumberOf(g_match.cpuSecret);
    (void)rand();
    // The extra rand() above has moved the generator on, so an equal result shows that the draw
    // reseeds from the clock.
    ChooseCpuSecret();
    EXPECT_EQ(NumberOf(g_match.cpuSecret), first);
}

TEST_F(Cpu, SecretDrawStopsWhenTheWindowCloses) {
    // 777 repeats a digit and so can never be drawn; finding it afterwards proves that nothing was
    // written.
    SetDigits(g_match.cpuSecret, 777);
    script::CloseWindow();
    ChooseCpuSecret();  // returns instead of drawing
    EXPECT_EQ(NumberOf(g_match.cpuSecret), 777);
}

// ---- learning from the answers ---------------------------------------------

TEST_F(Cpu, EasyMarksDigitsOnlyAfterACompleteMiss) {
    StartMatch(DifficultyEasy, 123);
    CallAndLearn(456);
    // 145 scores 1EAT-0BITE against 123. Easy draws nothing from a partial hit, so digit 1 stays
    // at 0, and 4 and 5 are marked only because 456 missed.
    CallAndLearn(145);
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(g_match.cpu.absentDigits[d], (d >= 4 && d <= 6) ? -1 : 0) << d;
    }
    // Both calls and answers are logged side by side.
    EXPECT_EQ(g_match.cpuCallLog.entries[0].number, 456);
    EXPECT_EQ(g_match.cpuCallLog.entries[1].number, 145);
    EXPECT_EQ(g_match.cpuCallLog.entries[1].answer.eat, 1);
    EXPECT_EQ(g_match.cpuCallLog.entries[1].answer.bite, 0);
    EXPECT_EQ(g_match.cpuCallLog.count, 2);
}

TEST_F(Cpu, HardReadsWhichDigitsAreMissing) {
    StartMatch(DifficultyHard, 123);
    // One digit of 145 is in place, yet Hard marks 4 and 5 at once and leaves 1 open.
    CallAndLearn(145);
    EXPECT_EQ(g_match.cpu.absentDigits[4], -1);
    EXPECT_EQ(g_match.cpu.absentDigits[5], -1);
    EXPECT_EQ(g_match.cpu.absentDigits[1], 0);
    const Judgement j = CallAndLearn(312);
    EXPECT_EQ(j.eat, 0);
    EXPECT_EQ(j.bite, 3);
    int absent = 0;
    for (int d = 0; d < 10; ++d) absent += g_match.cpu.absentDigits[d] == -1;
    // Finding the digit set does not mark the other digits: 6 to 9 stay at 0, and digitSetFound
    // alone carries that knowledge.
    EXPECT_EQ(absent, 2);
    EXPECT_EQ(g_match.cpu.digitSetFound, 2);
    EXPECT_EQ(g_match.cpu.setCallPosition[3], 1);
    EXPECT_EQ(g_match.cpu.setCallPosition[1], 2);
    EXPECT_EQ(g_match.cpu.setCallPosition[2], 3);
}

TEST_F(Cpu, OnlyNormalKeepsAReferenceCall) {
    const struct {
        int difficulty, refinePhase, fiveAbsent;
    } levels[] = {
        {DifficultyEasy, 0, 0},
        {DifficultyNormal, 1, 0},
        {DifficultyHard, 0, -1},
        {DifficultyExtra, 0, 0},
    };
    // The same answer to 125 is used three ways: Normal keeps the call as its reference, Hard
    // marks 5 absent, and Easy and Extra take neither step.
    for (const auto& level : levels) {
        StartMatch(level.difficulty, 123);
        CallAndLearn(125);  // 2EAT-0BITE
        EXPECT_EQ(g_match.cpu.refinePhase, level.refinePhase) << level.difficulty;
        EXPECT_EQ(g_match.cpu.absentDigits[5], level.fiveAbsent) << level.difficulty;
        EXPECT_EQ(g_match.cpu.digitSetFound, 0);
        if (level.refinePhase != 0) {
            EXPECT_EQ(g_match.cpu.refCallPosition[1], 1);
            EXPECT_EQ(g_match.cpu.refCallPosition[2], 2);
            EXPECT_EQ(g_match.cpu.refCallPosition[5], 3);
        }
    }
}

TEST_F(Cpu, TheFirstNearMissStaysTheReferenceUntilTheDigitSetIsFound) {
    StartMatch(DifficultyNormal, 123);
    CallAndLearn(135);  // 1EAT-1BITE
    EXPECT_EQ(g_match.cpu.refinePhase, 2);

    StartMatch(DifficultyNormal, 123);
    CallAndLearn(125);
    CallAndLearn(135);  // a later 1EAT-1BITE changes nothing
    CallAndLearn(124);  // nor a later 2EAT-0BITE
    EXPECT_EQ(g_match.cpu.refinePhase, 1);
    EXPECT_EQ(g_match.cpu.refCallPosition[5], 3);
    // Digit 4 occurs only in the later 124, so a 0 here shows that call did not overwrite or add
    // to the reference.
    EXPECT_EQ(g_match.cpu.refCallPosition[4], 0);

    CallAndLearn(132);  // 1EAT-2BITE reveals the set and ends the refinement
    EXPECT_EQ(g_match.cpu.digitSetFound, 1);
    EXPECT_EQ(g_match.cpu.refinePhase, 0);
    EXPECT_EQ(g_match.cpu.setCallPosition[1], 1);
    EXPECT_EQ(g_match.cpu.setCallPosition[3], 2);
    EXPECT_EQ(g_match.cpu.setCallPosition[2], 3);

    // 312 scores 0EAT-3BITE and would change the kind to 2 if accepted. The first revealing call
    // must stay, because the swaps are counted from its positions.
    CallAndLearn(312);  // a second revealing answer changes nothing
    CallAndLearn(213);
    EXPECT_EQ(g_match.cpu.digitSetFound, 1);
    EXPECT_EQ(g_match.cpu.setCallPosition[1], 1);
    EXPECT_EQ(g_match.cpu.setCallPosition[3], 2);
    EXPECT_EQ(g_match.cpu.setCallPosition[2], 3);
}

TEST_F(Cpu, CloseCallsOfTheCpuUnlockTheCommandOnce) {
    const struct {
        int call, before, after;
    } cases[] = {
        {125, 0, 1},    // 2EAT-0BITE
        {132, 0, 1},    // 1EAT-2BITE
        {312, 0, 1},    // 0EAT-3BITE
        {135, 0, 0},    // 1EAT-1BITE
        {123, 0, 0},    // a win leaves it as it was
        {125, -1, -1},  // the player's command is used: final
    };
    for (const auto& c : cases) {
        StartMatch(DifficultyEasy, 123);
        // Set after StartMatch, whose reset would otherwise come between this starting value and
        // the call.
        g_match.cpuCloseCall = static_cast<CloseCall>(c.before);
        CallAndLearn(c.call);
        EXPECT_EQ(g_match.cpuCloseCall, c.after) << c.call;
    }
}

// ---- choosing the calls ----------------------------------------------------

TEST_F(Cpu, ARandomCallIsTheFirstThreeDifferentDraws) {
    StartMatch(DifficultyEasy, 123);
    for (long long second = 0; second < 50; ++second) {
        srand((unsigned)second);
        const int h = rand() % 10, t = rand() % 10, u = rand() % 10;
        // With a repeated digit the CPU has to draw further, so the first three draws no longer
        // predict its call.
        if (h == t || h == u || t == u) continue;
        EXPECT_EQ(ChooseAt(second), h * 100 + t * 10 + u) << second;
    }
}

// Against 217, the call 127 has 7 in place and 1 and 2 exchanged. The swaps of 127 come in a fixed
// order: last two places (172), outer two (721), first two (217).
TEST_F(Cpu, SingleSwapsFollowA1Eat2BiteAnswerInOrder) {
    StartMatch(DifficultyEasy, 217);
    EXPECT_EQ(CallAndLearn(127).bite, 2);
    ASSERT_EQ(g_match.cpu.digitSetFound, 1);
    EXPECT_EQ(Turn(10), 172);
    EXPECT_EQ(Turn(13), 721);
    Judgement j;
    EXPECT_EQ(Turn(16, &j), 217);
    EXPECT_EQ(j.eat, 3);
    // The two misses moved the step on; the winning third swap leaves it at 2.
    EXPECT_EQ(g_match.cpu.setStep, 2);
}

// When all three digits are right but none is in place, only the two rotations remain: 127 gives
// 712 and 271. Forty seconds are tried so that both turn up as the first choice.
TEST_F(Cpu, RotationsFollowA0Eat3BiteAnswerFirstOneAtRandom) {
    std::set<int> firsts;
    for (long long second = 100; second < 140; ++second) {
        StartMatch(DifficultyEasy, 456);  // neither rotation wins here
        KnowDigitSet(127, 2);
        const int first = ChooseAt(second);
        ASSERT_TRUE(first == 712 || first == 271) << first;
        // ChooseAt does not log, and the log is how the next choice knows which rotation is used
        // up.
        AppendNumber(&g_match.cpuCallLog, first);
        const int second_ = ChooseAt(second + 3);
        EXPECT_EQ(second_, first == 712 ? 271 : 712);
        firsts.insert(first);
    }
    EXPECT_EQ(firsts.size(), 2u);
}

TEST_F(Cpu, ARotationCalledOnAForcedRandomTurnIsSkipped) {
    for (long long second = 200; second < 240; ++second) {
        StartMatch(DifficultyNormal, 271);
        KnowDigitSet(127, 2);
        AppendNumber(&g_match.cpuCallLog, 712);  // the forced random turn's call
        EXPECT_EQ(ChooseAt(second), 271) << second;
    }
}

TEST_F(Cpu, AForcedRandomTurnInterruptsTheSwapsWithoutLosingTheirPlace) {
    std::set<int> forced;
    for (long long second = 300; second < 320; ++second) {
        StartMatch(DifficultyEasy, 217);
        CallAndLearn(127);
        EXPECT_EQ(Turn(second), 172);
        g_match.cpu.forceRandomCall = RandomCallThisTurn;
        const int call = ChooseAt(second + 3);
        EXPECT_TRUE(HasDifferentDigits(g_match.cpu.cpuCall));
        // The step reached 1 after 172 and must not move on a forced turn; otherwise 721 would be
        // skipped when the swaps resume.
        EXPECT_EQ(g_match.cpu.setStep, 1);
        forced.insert(call);
        g_match.cpu.forceRandomCall = RandomCallOver;
        EXPECT_EQ(ChooseAt(second + 6), 721);
    }
    // The three swaps of 127 could supply at most three different calls, so more than five means
    // real draws.
    EXPECT_GT(forced.size(), 5u);  // random, not a swap
}

// Plays Normal from the reference call to the end and checks every call
// made by the refinement.
TEST_F(Cpu, RefinementFrom2Eat0BiteChangesOnePlaceWithoutRepeats) {
    std::set<int> places;
    for (long long second = 1000; second < 1300; second += 10) {
        StartMatch(DifficultyNormal, 123);
        script::SeedRandom((unsigned)second);
        // With 1, 2 and 5 in the reference and 4, 6 and 7 ruled out, only 0, 3, 8 and 9 can be put
        // in. Three places make that 12 possible calls, well inside the 30 turns.
        CallAndLearn(467);  // a complete miss: 4, 6, 7 are absent
        CallAndLearn(125);
        ASSERT_EQ(g_match.cpu.refinePhase, 1);
        std::set<int> seen = {467, 125};
        Judgement j = {0, 0};
        for (int turn = 0; turn < 30 && j.eat != 3; ++turn) {
            const int call = Turn(second + 3 * turn, &j);
            int d[3];
            SetDigits(d, call);
            const bool form12x = d[0] == 1 && d[1] == 2;
            const bool form1x5 = d[0] == 1 && d[2] == 5;
            const bool formX25 = d[1] == 2 && d[2] == 5;
            ASSERT_TRUE(form12x || form1x5 || formX25) << call;
            // Picks out the digit that replaced one of the reference's: for 128 it is 8, for 185
            // it is 8, and for 825 it is 8.
            const int x = form12x ? d[2] : form1x5 ? d[1] : d[0];
            ASSERT_TRUE(x != 1 && x != 2 && x != 5 && x != 4 && x != 6 && x != 7) << call;
            ASSERT_TRUE(seen.insert(call).second) << "repeated " << call;
            places.insert(form12x ? 0 : form1x5 ? 1 : 2);
        }
        EXPECT_EQ(j.eat, 3) << second;
    }
    EXPECT_EQ(places.size(), 3u);
}

// Against 123, the call 135 has 1 in place and 3 misplaced. Keeping two places of 135 can never
// give 123, because 3 has to move, so the refinement can only lead to 132 and from there to the
// swaps.
TEST_F(Cpu, RefinementFrom1Eat1BiteEndsInTheSwaps) {
    for (long long second = 2000; second < 2300; second += 10) {
        StartMatch(DifficultyNormal, 123);
        script::SeedRandom((unsigned)second);
        CallAndLearn(135);
        ASSERT_EQ(g_match.cpu.refinePhase, 2);
        int turn = 0;
        while (g_match.cpu.digitSetFound == 0) {
            ASSERT_LT(turn, 40);
            Judgement j;
            const int call = Turn(second + 3 * turn++, &j);
            int d[3];
            SetDigits(d, call);
            ASSERT_TRUE((d[0] == 1 && d[1] == 3) || (d[0] == 1 && d[2] == 5) || (d[1] == 3 && d[2] == 5)) << call;
            ASSERT_NE(j.eat, 3);  // two digits of a 1EAT-1BITE call stay put
            // 125 scores better than the reference, but the first near miss stays in charge and
            // the phase remains 2.
            if (call == 125) {
                EXPECT_EQ(j.eat, 2);
                EXPECT_EQ(j.bite, 0);
                EXPECT_EQ(g_match.cpu.refinePhase, 2);
            }
        }
        // Only 132 reveals the set; its first single swap is the number.
        EXPECT_EQ(g_match.cpuCallLog.entries[turn].number, 132);
        // The first swap exchanges the last two places, turning 132 into 123.
        EXPECT_EQ(Turn(second + 3 * turn), 123);
    }
}

TEST_F(Cpu, HardCallsOnlyDigitsItHasNotRuledOut) {
    for (long long second = 5000; second < 5200; second += 7) {
        StartMatch(DifficultyHard, 123);
        CallAndLearn(456);
        Judgement j = {0, 0};
        for (int turn = 0; turn < 50 && j.eat != 3; ++turn) {
            Turn(second + 3 * turn, &j);
            for (int p = 0; p < 3; ++p) {
                const int d = g_match.cpu.cpuCall[p];
                ASSERT_TRUE(d <= 3 || d >= 7) << NumberOf(g_match.cpu.cpuCall);
            }
        }
        EXPECT_EQ(j.eat, 3);
    }
}

TEST_F(Cpu, SearchesStopWhenTheWindowCloses) {
    // Both rotations logged cannot happen in a match, but the search must
    // still give way to a closed window; so must the refinement.
    StartMatch(DifficultyEasy, 456);
    KnowDigitSet(127, 2);
    AppendNumber(&g_match.cpuCallLog, 712);
    AppendNumber(&g_match.cpuCallLog, 271);
    script::CloseWindow();
    ChooseAt(1);
    // Getting here is the result: with both rotations logged, the search has nothing left to find
    // and returns only because the window is closed.
    SUCCEED();

    StartMatch(DifficultyNormal, 123);
    CallAndLearn(125);
    // These three lists use up every 12x, 1x5 and x25 call, 21 in all. The 25 stands for 025,
    // which C++ would read as an octal literal.
    for (int x : {120, 123, 124, 126, 127, 128, 129}) AppendNumber(&g_match.cpuCallLog, x);
    for (int x : {105, 135, 145, 165, 175, 185, 195}) AppendNumber(&g_match.cpuCallLog, x);
    for (int x : {25, 325, 425, 625, 725, 825, 925}) AppendNumber(&g_match.cpuCallLog, x);
    ChooseAt(2);
    SUCCEED();
}

// Every level against every player number: calls are well formed, avoid the
// digits known absent, and find the number.
TEST_F(Cpu, EveryLevelFindsEveryNumber) {
    const std::vector<int> numbers = ValidNumbers();
    const int levels[] = {DifficultyEasy, DifficultyNormal, DifficultyHard, DifficultyExtra};
    // Runs on across all matches and levels without being reset, so no two turns share a clock
    // second.
    long long second = 1650000000;
    for (int level : levels) {
        int longest = 0;
        for (int player : numbers) {
            script::Reset();  // a fresh poll budget: a runaway search would throw
            // Player numbers stay below 1000, so each pairing of level and number gets its own
            // seed.
            script::SeedRandom((unsigned)(player + 1000 * level));
            StartMatch(level, player);
            Judgement j = {0, 0};
            int calls = 0;
            while (j.eat != 3) {
                ASSERT_LT(calls, 200) << "level " << level << " player " << player;
                int absent[10];
                // Copied before the turn because Turn also learns: a complete miss such as 456
                // marks its own digits absent, and checking against the updated marks would fail a
                // proper call.
                for (int d = 0; d < 10; ++d) absent[d] = g_match.cpu.absentDigits[d];
                second += 3;
                Turn(second, &j);
                ++calls;
                const int* call = g_match.cpu.cpuCall;
                ASSERT_TRUE(HasDifferentDigits(call)) << NumberOf(call);
                for (int p = 0; p < 3; ++p) {
                    ASSERT_NE(absent[call[p]], -1) << NumberOf(call);
                }
            }
            // What the CPU learned never rules out one of the player's digits.
            for (int p = 0; p < 3; ++p) {
                // A single wrong mark here would put the player's number out of reach, since the
                // CPU avoids digits marked absent.
                ASSERT_EQ(g_match.cpu.absentDigits[g_match.playerSecret[p]], 0);
            }
            if (calls > longest) longest = calls;
        }
        // Hard's knowledge is nearly complete after a few calls.
        if (level == DifficultyHard) {
            EXPECT_LE(longest, 15);
        }
    }
}

}  // namespace
