// The CPU opponent: its hidden number, what it learns, how it calls.
#pragma once

#include "match/match_state.h"

// Where a draw of the CPU comes from outside the daily number: rand(), as
// the CPU seeds it from the whole-second clock, or the platform's RandomUpTo.
enum CpuDrawSource { DrawFromRand, DrawFromPlatform };
// One random draw of the CPU, 0..n-1: rand() % n or RandomUpTo(n - 1) as
// `usual` says, but in the daily number the day's own generator, so that
// every system meets the same CPU on the same day.
int CpuDraw(int n, CpuDrawSource usual);
// Draws cpuSecret (re-seeds srand from the whole-second clock).
void ChooseCpuSecret();
// Chooses this turn's call into g_match.cpu.cpuCall.
void ChooseCpuCall();
// Logs the CPU's call, judges it against playerSecret and learns from the
// answer. Draws nothing.
Judgement LearnFromCpuCall();
// LearnFromCpuCall, then the CPU-turn screen; 1 when the call scored 3 EAT.
int ResolveCpuCall(ScreenLayout layout);
