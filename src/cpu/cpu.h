// The CPU opponent: its hidden number, what it learns, how it calls.
#pragma once

#include "match/match_state.h"

// The seed of every srand of the CPU: the whole-second clock, or in the
// daily number a value that follows from the date and the calls made.
// forCall: 1 for a call, 0 for the hidden number.
unsigned CpuRandomSeed(int forCall);
// Draws cpuSecret (re-seeds srand from the whole-second clock).
void ChooseCpuSecret();
// Chooses this turn's call into g_match.cpu.cpuCall.
void ChooseCpuCall();
// Logs the CPU's call, judges it against playerSecret and learns from the
// answer. Draws nothing.
Judgement LearnFromCpuCall();
// LearnFromCpuCall, then the CPU-turn screen; 1 when the call scored 3 EAT.
int ResolveCpuCall(ScreenLayout layout);
