// What the CPU knows about the player's number: its state at a match's start.
#include "cpu/cpu_knowledge.h"

void ResetCpuKnowledge(CpuKnowledge* k) {
    // cpuCall is written before every use and is left as it is.
    for (int d = 0; d < 10; ++d) {
        k->absentDigits[d] = 0;
        k->setCallPosition[d] = 0;
        k->refCallPosition[d] = 0;
    }
    k->digitSetFound = DigitSetNotFound;
    k->setStep = 0;
    k->lastRotation = RotationNone;
    k->refinePhase = RefineNone;
    k->forceRandomCall = RandomCallNotForced;
}
