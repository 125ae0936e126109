// What the CPU learns from the answer to each of its calls.
#include "cpu/cpu.h"

static int InPlayerSecret(int digit) {
    const int* s = g_match.playerSecret;
    return digit == s[0] || digit == s[1] || digit == s[2];
}

static void MarkPlaces(int positions[10], const int call[3]) {
    for (int p = 0; p < 3; ++p) {
        if (IsDigit(call[p])) positions[call[p]] = p + 1;
    }
}

static void MarkAbsent(CpuKnowledge* k, int digit) {
    if (IsDigit(digit)) k->absentDigits[digit] = -1;
}

Judgement LearnFromCpuCall() {
    MatchState& m = g_match;
    CpuKnowledge& k = m.cpu;
    const int* call = k.cpuCall;

    AppendNumber(&m.cpuCallLog, NumberOf(call));
    const Judgement j = JudgeCall(call, m.playerSecret);
    const int total = j.eat + j.bite;
    ApplyCloseCall(&m.cpuCloseCall, j);
    StoreResult(&m.cpuCallLog, j);

    // Absent digits. Hard reads the player's number outright; the other
    // levels only learn from a call that missed entirely.
    if (m.difficulty == DifficultyHard) {
        for (int p = 0; p < 3; ++p) {
            if (!InPlayerSecret(call[p])) MarkAbsent(&k, call[p]);
        }
    } else if (total == 0) {
        for (int p = 0; p < 3; ++p) MarkAbsent(&k, call[p]);
    }

    // Normal keeps the first near miss as its reference call.
    if (k.refinePhase == RefineNone && m.difficulty == DifficultyNormal) {
        RefinePhase phase = RefineNone;
        if (j.eat == 2 && j.bite == 0) {
            phase = RefineAfterTwoEats;
        } else if (j.eat == 1 && j.bite == 1) {
            phase = RefineAfterEatAndBite;
        }
        if (phase != RefineNone) {
            k.refinePhase = phase;
            MarkPlaces(k.refCallPosition, call);
        }
    }

    // All three digits found: from now on only rearrangements are called.
    if (k.digitSetFound == DigitSetNotFound) {
        DigitSetFound found = DigitSetNotFound;
        if (j.eat == 1 && j.bite == 2) {
            found = DigitSetByEatBites;
        } else if (j.eat == 0 && j.bite == 3) {
            found = DigitSetByBites;
        }
        if (found != DigitSetNotFound) {
            k.digitSetFound = found;
            MarkPlaces(k.setCallPosition, call);
            k.refinePhase = RefineNone;
        }
    }
    return j;
}
