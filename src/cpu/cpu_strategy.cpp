// How the CPU chooses its call: random calls that avoid the digits it knows
// to be absent, Normal's variations of one near miss, and the rearrangements
// of a call that held all three of the player's digits.
#include <cstdlib>

#include "cpu/cpu.h"
#include "platform/platform.h"

// The single swaps of the revealing call (a, b, c), in the order they are
// tried: places taken from the revealing call, and the step that follows.
struct SwapStep {
    int from[3];
    int nextStep;
};

static const SwapStep kSwapSteps[] = {
    {{0, 2, 1}, 1},  // (a, c, b): tens and units swapped
    {{2, 1, 0}, 2},  // (c, b, a): hundreds and units swapped
    {{1, 0, 2}, 2},  // (b, a, c): hundreds and tens swapped
};

// The two rotations of the revealing call, indexed by RotateLeft/RotateRight.
static const int kRotations[2][3] = {
    {1, 2, 0},  // RotateLeft: (b, c, a)
    {2, 0, 1},  // RotateRight: (c, a, b)
};

static int DrawDigit() { return CpuDraw(10, DrawFromRand); }

static int IsAllowed(int digit) { return g_match.cpu.absentDigits[digit] != -1; }

static int DrawAllowedDigit() {
    int d = DrawDigit();
    while (!IsAllowed(d)) d = DrawDigit();
    return d;
}

static int IsLogged(const int call[3]) {
    const int value = NumberOf(call);
    const CallLog& log = g_match.cpuCallLog;
    for (int i = 0; i < log.count; ++i) {
        if (log.entries[i].number == value) return 1;
    }
    return 0;
}

// The digits whose place (1..3) is marked in a table indexed by digit.
static void DigitsByPlace(const int positions[10], int out[3]) {
    out[0] = out[1] = out[2] = 0;
    for (int d = 0; d < 10; ++d) {
        const int place = positions[d];
        if (place >= 1 && place <= 3) out[place - 1] = d;
    }
}

static void CallFrom(const int source[3], const int from[3]) {
    int* call = g_match.cpu.cpuCall;
    for (int p = 0; p < 3; ++p) call[p] = source[from[p]];
}

// A: the revealing call was answered 1EAT-2BITE, so one of its single swaps
// is the player's number.
static void CallSingleSwap() {
    CpuKnowledge& k = g_match.cpu;
    int set[3];
    DigitsByPlace(k.setCallPosition, set);
    int step = k.setStep;
    if (step < 0 || step > 2) step = 2;
    CallFrom(set, kSwapSteps[step].from);
    k.setStep = kSwapSteps[step].nextStep;
}

// B: the revealing call was answered 0EAT-3BITE, so the player's number is
// one of its two rotations.
static void CallRotation() {
    CpuKnowledge& k = g_match.cpu;
    int set[3];
    DigitsByPlace(k.setCallPosition, set);
    for (;;) {
        Rotation rotation;
        if (k.lastRotation == RotateLeft) {
            rotation = RotateRight;
        } else if (k.lastRotation == RotateRight) {
            rotation = RotateLeft;
        } else {
            rotation = CpuDraw(2, DrawFromRand) == 1 ? RotateRight : RotateLeft;
        }
        CallFrom(set, kRotations[rotation]);
        k.lastRotation = rotation;
        if (!IsLogged(k.cpuCall)) return;
        if (PumpMessages() == -1) return;
    }
}

// C: Normal's refinement. One place of the reference call gets a new digit;
// phase 1 came from a 2EAT-0BITE answer, phase 2 from 1EAT-1BITE.
static void CallRefinement() {
    CpuKnowledge& k = g_match.cpu;
    int ref[3];
    DigitsByPlace(k.refCallPosition, ref);
    for (;;) {
        const int r =
            k.refinePhase == RefineAfterTwoEats ? CpuDraw(3, DrawFromPlatform) : CpuDraw(6, DrawFromPlatform) % 3;
        int x = DrawDigit();
        while (x == ref[0] || x == ref[1] || x == ref[2] || !IsAllowed(x)) x = DrawDigit();
        // r 0 changes the units, 1 the tens, 2 the hundreds.
        for (int p = 0; p < 3; ++p) k.cpuCall[p] = ref[p];
        k.cpuCall[2 - r] = x;
        if (!IsLogged(k.cpuCall)) return;
        if (PumpMessages() == -1) return;
    }
}

// D: a random call of three different allowed digits. It may repeat an
// earlier call of the match.
static void CallRandom() {
    int* call = g_match.cpu.cpuCall;
    if (PumpMessages() == -1) return;
    call[0] = DrawAllowedDigit();
    call[1] = DrawAllowedDigit();
    if (call[1] == call[0]) {
        do {
            call[1] = DrawDigit();
        } while (!IsAllowed(call[1]) || call[1] == call[0]);
    }
    call[2] = DrawAllowedDigit();
    for (;;) {
        if (PumpMessages() == -1) return;
        if (call[2] != call[0] && call[2] != call[1]) return;
        call[2] = DrawAllowedDigit();
    }
}

void ChooseCpuCall() {
    srand((unsigned)CurrentTimeSeconds());
    const CpuKnowledge& k = g_match.cpu;
    if (k.forceRandomCall == RandomCallThisTurn) {
        CallRandom();
    } else if (k.digitSetFound == DigitSetByEatBites) {
        CallSingleSwap();
    } else if (k.digitSetFound == DigitSetByBites) {
        CallRotation();
    } else if (k.refinePhase != RefineNone) {
        CallRefinement();
    } else {
        CallRandom();
    }
}
