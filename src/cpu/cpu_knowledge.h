// What the CPU has learned about the player's number in the running match.
#pragma once

struct CpuKnowledge {
    int cpuCall[3];           // this turn's call, hundreds first
    int absentDigits[10];     // -1: known absent from the player's number
    int digitSetFound;        // 0 none, 1 via 1EAT-2BITE, 2 via 0EAT-3BITE
    int setCallPosition[10];  // place (1..3) of each digit in the revealing call
    int setStep;              // next single swap: 0, 1, 2
    int lastRotation;         // -1 none, 0 RotateLeft, 1 RotateRight
    int refinePhase;          // 0 none, 1 via 2EAT-0BITE, 2 via 1EAT-1BITE
    int refCallPosition[10];  // place (1..3) of each digit in the reference call
    int forceRandomCall;      // 1 for one CPU turn: call at random
};

enum { RotateLeft = 0, RotateRight = 1 };

void ResetCpuKnowledge(CpuKnowledge* k);
