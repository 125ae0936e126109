// The rules of a match: judging, close calls, items, the special command,
// the player's logs, the score and the reset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "match/match_state.h"
#include "platform/script_platform.h"

namespace {

// Splits a number into hundreds, tens and units. A value below 100 gains leading zeros, so 12
// becomes 0, 1, 2. Only 0 to 999 gives three single digits.
void SetDigits(int out[3], int number) {
    out[0] = number / 100;
    out[1] = number / 10 % 10;
    out[2] = number % 10;
}

class MatchRules : public ::testing::Test {
protected:
    // g_match is global, so without this reset the marks, logs and flags of one test would leak
    // into the next.
    void SetUp() override {
        script::Reset();
        ResetMatch();
    }
};

// One call against one hidden number, with the digits in place (eat), the digits elsewhere (bite)
// and the close call flag expected. Numbers are plain decimals: 12 stands for 012, which as a
// literal would be octal.
struct JudgeCase {
    int call, hidden, eat, bite, close;
};

TEST_F(MatchRules, JudgesCallsAndSpotsCloseCalls) {
    const JudgeCase cases[] = {
        {123, 123, 3, 0, 0},  // a win is not a close call
        {312, 123, 0, 3, 1}, {120, 123, 2, 0, 1}, {132, 123, 1, 2, 1}, {456, 123, 0, 0, 0},
        {145, 123, 1, 0, 0}, {135, 123, 1, 1, 0}, {12, 210, 1, 2, 1},  // 012 against 210: the 1 in place, 0 and 2 elsewhere
        {789, 987, 1, 2, 1}, {908, 89, 0, 3, 1},  {905, 901, 2, 0, 1},
    };
    // A close call is three bites, two eats, or one eat with two bites. One of each is not enough:
    // 135 against 123 has the 1 in place and the 3 elsewhere, and stays 0.
    for (const JudgeCase& c : cases) {
        int call[3], hidden[3];
        SetDigits(call, c.call);
        SetDigits(hidden, c.hidden);
        const Judgement forward = JudgeCall(call, hidden);
        EXPECT_EQ(forward.eat, c.eat) << c.call << " vs " << c.hidden;
        EXPECT_EQ(forward.bite, c.bite) << c.call << " vs " << c.hidden;
        // Three different digits on both sides: either side may be hidden.
        const Judgement back = JudgeCall(hidden, call);
        EXPECT_EQ(back.eat, c.eat);
        EXPECT_EQ(back.bite, c.bite);
        EXPECT_EQ(IsCloseCall(forward), c.close) << c.call << " vs " << c.hidden;

        // Starting from none, the flag must end equal to the table's close column, so the column
        // holds the enum's own values, 0 and 1.
        CloseCall flag = CloseCallNone;
        ApplyCloseCall(&flag, forward);
        EXPECT_EQ(flag, c.close);
        flag = CloseCallSpent;  // the command it unlocks has been used: final
        ApplyCloseCall(&flag, forward);
        EXPECT_EQ(flag, -1);
        flag = CloseCallMade;  // once close, a later miss does not clear it
        ApplyCloseCall(&flag, forward);
        EXPECT_EQ(flag, 1);
    }
}

// Digits 0 to 4 answer L and 5 to 9 answer H, place by place, so 459 gives LHH. The slash answer
// is the largest digit minus the smallest.
TEST_F(MatchRules, HighLowAndSlashReadTheCpuNumber) {
    SetDigits(g_match.cpuSecret, 459);
    AnswerHighLow();
    // Exactly three characters are compared, so the test does not depend on a terminator after
    // them.
    EXPECT_EQ(std::string(g_match.hlLetters, 3), "LHH");
    SetDigits(g_match.cpuSecret, 54);  // 054
    AnswerHighLow();
    EXPECT_EQ(std::string(g_match.hlLetters, 3), "LHL");

    // 703 gives 7 - 0 = 7 and 584 gives 8 - 4 = 4. 12 and 91 check that the leading zero counts as
    // a digit: 091 gives 9, not 8.
    const struct { int secret, slash; } slashes[] = {{703, 7}, {12, 2}, {906, 9}, {91, 9}, {584, 4}};
    for (const auto& c : slashes) {
        SetDigits(g_match.cpuSecret, c.secret);
        EXPECT_EQ(AnswerSlash(), c.slash) << c.secret;
        // The value returned and the value kept in the match must agree.
        EXPECT_EQ(g_match.slashValue, c.slash);
    }
}

// The count goes 4, 2, 0 and then stays at 0, so a payment with nothing left must not turn it
// negative.
TEST_F(MatchRules, ItemsCostTwoBillsUntilNoneAreLeft) {
    g_match.bills = 4;
    PayItemCost();
    EXPECT_EQ(g_match.bills, 2);
    PayItemCost();
    EXPECT_EQ(g_match.bills, 0);
    PayItemCost();  // still answered, still free of charge
    EXPECT_EQ(g_match.bills, 0);
}

// The first slot of currentCall tells the kinds of turn apart: a digit from 0 to 9 starts a call,
// and anything else is a button code. Items take up a log index just as calls do, which is what
// keeps later answers aligned.
TEST_F(MatchRules, LogsCallsAndItemsSoAnswersStayBesideTheirCalls) {
    const int turns[][3] = {
        {1, 2, 3},                // index 0: a call
        {ButtonSlash, -1, -1},    // index 1: 222
        {ButtonHighLow, -1, -1},  // index 2: 111
        {0, 1, 2},                // index 3: 012 logged as 12
        {ButtonCancel, -1, -1},   // no input: nothing logged
        {ButtonNone, -1, -1},     // no input: nothing logged
        {ButtonSpecial, -1, -1},  // index 4: 333
    };
    const CallEntry expectedLog[] = {
        {CallNumber, 123, {}}, {CallSlash, 0, {}}, {CallHighLow, 0, {}}, {CallNumber, 12, {}}, {CallSpecial, 0, {}}};
    for (const auto& turn : turns) {
        std::memcpy(g_match.currentCall, turn, sizeof turn);
        AppendCallLog();
        // Only a call is judged. StoreResult is given no index, so it has to find the entry just
        // appended by itself, even when items lie between two calls.
        if (turn[0] <= 9 && turn[0] >= 0) {
            Judgement j = JudgeCall(g_match.currentCall, g_match.cpuSecret);
            StoreResult(&g_match.playerCallLog, j);
        }
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g_match.playerCallLog.entries[i].kind, expectedLog[i].kind) << i;
        EXPECT_EQ(g_match.playerCallLog.entries[i].number, expectedLog[i].number) << i;
    }
    // Seven turns leave five entries, because the cancelled and the empty turn add none.
    EXPECT_EQ(g_match.playerCallLog.count, 5);
    // Items take no answer; the calls' answers sit at their own index.
    EXPECT_EQ(g_match.playerCallLog.entries[1].answer.eat, -1);
    EXPECT_EQ(g_match.playerCallLog.entries[1].answer.bite, -1);
    EXPECT_EQ(g_match.playerCallLog.entries[2].answer.eat, -1);
    EXPECT_EQ(g_match.playerCallLog.entries[4].answer.eat, -1);
    // The CPU's number is not set in this test, so the exact answer is left open. It only has to
    // differ from -1, the mark of an entry without an answer.
    EXPECT_NE(g_match.playerCallLog.entries[0].answer.eat, -1);
    EXPECT_NE(g_match.playerCallLog.entries[3].answer.eat, -1);
    // Index 5 lies just past the last entry and must still be unanswered.
    EXPECT_EQ(g_match.playerCallLog.entries[5].answer.eat, -1);
}

// Fills the log with answered 456 entries, then tries a call and an item. Neither may overwrite an
// entry or write past the end.
TEST_F(MatchRules, FullLogsTakeNothingMore) {
    for (int i = 0; i < LogCapacity; ++i) AppendEntry(&g_match.playerCallLog, CallEntry{CallNumber, 456, {0, 0}});
    const int call[3] = {1, 2, 3};
    std::memcpy(g_match.currentCall, call, sizeof call);
    AppendCallLog();
    g_match.currentCall[0] = ButtonHighLow;
    AppendCallLog();
    for (int i = 0; i < LogCapacity; ++i) {
        ASSERT_EQ(g_match.playerCallLog.entries[i].kind, CallNumber);
        ASSERT_EQ(g_match.playerCallLog.entries[i].number, 456);
        ASSERT_EQ(g_match.playerCallLog.entries[i].answer.eat, 0);
    }
    // With the log full and each entry answered, both functions report -1 instead of an index.
    EXPECT_EQ(StoreResult(&g_match.playerCallLog, Judgement{1, 1}), -1);
    EXPECT_EQ(AppendNumber(&g_match.playerCallLog, 789), -1);

    // The last free slot is still used.
    for (int i = 0; i < LogCapacity - 1; ++i) AppendNumber(&g_match.cpuCallLog, 111 + i);
    // After LogCapacity - 1 entries the next one takes the last index, and that index is what the
    // function returns.
    EXPECT_EQ(AppendNumber(&g_match.cpuCallLog, 789), LogCapacity - 1);
}

// Seeds the C library's generator so that the special command's two decoys
// come out as wanted for the CPU's number in g_match.
unsigned SeedGivingDecoys(int first, int second) {
    // Seeds are searched for and not written down, because rand() gives different sequences in
    // different C libraries. The draws below must use rand() in the same order as
    // MarkSpecialCommand, or the seed found would give other decoys there.
    for (unsigned seed = 0; seed < 100000; ++seed) {
        srand(seed);
        const int* s = g_match.cpuSecret;
        auto outside = [&](int d) { return d != s[0] && d != s[1] && d != s[2]; };
        int a = rand() % 10;
        while (!outside(a)) a = rand() % 10;
        // The second decoy is drawn again while it is in the number or equals the first.
        int b = rand() % 10;
        while (!outside(b) || b == a) b = rand() % 10;
        if (a == first && b == second) return seed;
    }
    // ADD_FAILURE records the failure without leaving the function, so a value can still be
    // returned.
    ADD_FAILURE() << "no seed gives decoys " << first << ", " << second;
    return 0;
}

// With 123 hidden and decoys 7 and 0, the command marks 4, 5, 6, 8 and 9. The sixth 1 in the
// expected table is the mark put on 7 beforehand.
TEST_F(MatchRules, SpecialCommandMarksFiveDigitsOutsideTheNumberAndDecoys) {
    SetDigits(g_match.cpuSecret, 123);
    g_match.cpuCloseCall = CloseCallMade;
    g_match.digitRuledOut[7] = 1;  // an earlier mark on a decoy stays as it is
    // The search has already used up the draws of its seed, so the generator is seeded again right
    // before the command.
    srand(SeedGivingDecoys(7, 0));
    MarkSpecialCommand();
    // Using the command spends the close call that unlocked it.
    EXPECT_EQ(g_match.cpuCloseCall, -1);
    EXPECT_EQ(g_match.decoyDigits[0], 7);
    EXPECT_EQ(g_match.decoyDigits[1], 0);
    const int expected[10] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    for (int d = 0; d < 10; ++d) EXPECT_EQ(g_match.digitRuledOut[d], expected[d]) << d;
}

// Tries 200 seeds on each of five numbers. Ten digits less three in the number and two decoys
// leave five marks, whatever is drawn.
TEST_F(MatchRules, SpecialCommandKeepsItsInvariantsForAnyDraw) {
    const int secrets[] = {123, 907, 12, 986, 354};
    for (int secret : secrets) {
        for (unsigned seed = 0; seed < 200; ++seed) {
            // Marks from an earlier draw are kept by the command, so without a reset they would
            // pile up and break the count of five.
            ResetMatch();
            SetDigits(g_match.cpuSecret, secret);
            srand(seed);
            MarkSpecialCommand();
            const int* s = g_match.cpuSecret;
            const int a = g_match.decoyDigits[0], b = g_match.decoyDigits[1];
            ASSERT_NE(a, b);
            int marked = 0;
            for (int d = 0; d < 10; ++d) {
                const bool inSecret = d == s[0] || d == s[1] || d == s[2];
                if (inSecret) {
                    ASSERT_NE(d, a);
                    ASSERT_NE(d, b);
                }
                const int want = (!inSecret && d != a && d != b) ? 1 : 0;
                ASSERT_EQ(g_match.digitRuledOut[d], want) << secret << " seed " << seed;
                marked += g_match.digitRuledOut[d];
            }
            ASSERT_EQ(marked, 5);
        }
    }
}

// The first argument is the bills left and the second the turns taken. With 4 bills, winning on
// turn 1 and not on turn 5 raises the score from 10250 to 12410.
TEST_F(MatchRules, ScoreRewardsBillsLeftAndAQuickWin) {
    EXPECT_EQ(MatchScore(4, 5), 10250);
    EXPECT_EQ(MatchScore(0, 20), 1000);
    EXPECT_EQ(MatchScore(4, 1), 12410);
    EXPECT_EQ(MatchScore(2, 10), 6000);
}

TEST_F(MatchRules, ResetClearsTheMatchButNotWhatTheModesSet) {
    // Fills the whole state with a non-zero pattern, so a field that ResetMatch forgets cannot
    // pass by happening to be zero.
    std::memset(&g_match, 0x5a, sizeof g_match);
    g_match.padTop = 321;
    g_match.maskDeadlineTurn = 7;
    g_match.bills = 3;
    SetDigits(g_match.playerSecret, 456);
    ResetMatch();

    EXPECT_EQ(g_match.turnCount, 0);
    EXPECT_EQ(g_match.difficulty, DifficultyNone);
    EXPECT_EQ(g_match.matchOutcome, OutcomeRunning);
    EXPECT_EQ(g_match.playerCloseCall, 0);
    EXPECT_EQ(g_match.cpuCloseCall, 0);
    EXPECT_EQ(g_match.specialCommandEnabled, 0);
    EXPECT_EQ(g_match.decoyDigits[0], 0);
    EXPECT_EQ(g_match.decoyDigits[1], 0);
    EXPECT_EQ(g_match.boardFrozen, 0);
    EXPECT_EQ(g_match.freezeEndTurn, 0);
    EXPECT_EQ(g_match.opponentIndex, 0);
    EXPECT_EQ(g_match.oldNumberRows, 0);
    EXPECT_EQ(g_match.extraCallRow, 0);
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(g_match.digitRuledOut[d], 0);
        EXPECT_EQ(g_match.cpu.absentDigits[d], 0);
        EXPECT_EQ(g_match.cpu.setCallPosition[d], 0);
        EXPECT_EQ(g_match.cpu.refCallPosition[d], 0);
    }
    EXPECT_EQ(g_match.playerCallLog.count, 0);
    EXPECT_EQ(g_match.cpuCallLog.count, 0);
    // Every slot is checked, not just those below count. An unanswered slot holds -1, since 0 and
    // 0 is a real answer.
    for (int i = 0; i < LogCapacity; ++i) {
        ASSERT_EQ(g_match.playerCallLog.entries[i].kind, CallEmpty);
        ASSERT_EQ(g_match.cpuCallLog.entries[i].kind, CallEmpty);
        ASSERT_EQ(g_match.playerCallLog.entries[i].answer.eat, -1);
        ASSERT_EQ(g_match.playerCallLog.entries[i].answer.bite, -1);
        ASSERT_EQ(g_match.cpuCallLog.entries[i].answer.eat, -1);
        ASSERT_EQ(g_match.cpuCallLog.entries[i].answer.bite, -1);
    }
    EXPECT_EQ(g_match.cpu.digitSetFound, 0);
    EXPECT_EQ(g_match.cpu.setStep, 0);
    EXPECT_EQ(g_match.cpu.lastRotation, -1);
    EXPECT_EQ(g_match.cpu.refinePhase, 0);
    EXPECT_EQ(g_match.cpu.forceRandomCall, 0);

    // These four were set after the fill and must come through the reset unchanged.
    EXPECT_EQ(g_match.padTop, 321);
    EXPECT_EQ(g_match.maskDeadlineTurn, 7);
    EXPECT_EQ(g_match.bills, 3);
    EXPECT_EQ(NumberOf(g_match.playerSecret), 456);
}

}  // namespace
