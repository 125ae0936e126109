// What the CPU has learned about the player's number in the running match.
#pragma once

// How the CPU learned the player's three digits.
enum DigitSetFound {
    DigitSetNotFound = 0,
    DigitSetByEatBites = 1,  // a 1EAT-2BITE answer: single swaps follow
    DigitSetByBites = 2,     // a 0EAT-3BITE answer: rotations follow
};
// Normal's refinement of its first near miss.
enum RefinePhase {
    RefineNone = 0,
    RefineAfterTwoEats = 1,     // kept from a 2EAT-0BITE answer
    RefineAfterEatAndBite = 2,  // kept from a 1EAT-1BITE answer
};
enum Rotation { RotationNone = -1, RotateLeft = 0, RotateRight = 1 };
// A story command makes the CPU's call of one turn random.
enum RandomCallForce { RandomCallNotForced = 0, RandomCallThisTurn = 1, RandomCallOver = -1 };

struct CpuKnowledge {
    int cpuCall[3];        // this turn's call, hundreds first
    int absentDigits[10];  // -1: known absent from the player's number
    DigitSetFound digitSetFound;
    int setCallPosition[10];  // place (1..3) of each digit in the revealing call
    int setStep;              // next single swap: 0, 1, 2
    Rotation lastRotation;
    RefinePhase refinePhase;
    int refCallPosition[10];  // place (1..3) of each digit in the reference call
    RandomCallForce forceRandomCall;
};

void ResetCpuKnowledge(CpuKnowledge* k);
