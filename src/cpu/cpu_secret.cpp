// The CPU's hidden number, drawn at the start of every match.
#include <algorithm>
#include <cstdlib>

#include "cpu/cpu.h"
#include "platform/platform.h"

unsigned CpuRandomSeed(int forCall) {
    const MatchState& m = g_match;
    if (m.cpuSeed == 0) return (unsigned)CurrentTimeSeconds();
    // The daily number: the same draws for everyone on the same day.
    const unsigned calls = (unsigned)m.cpuCallLog.count;
    return forCall ? m.cpuSeed + (calls + 1) * 7919u : m.cpuSeed;
}

void ChooseCpuSecret() {
    int* s = g_match.cpuSecret;
    // A fresh sequence from the current second: two matches begun within
    // the same second get the same number.
    srand(CpuRandomSeed(0));
    for (;;) {
        if (PumpMessages() == -1) return;
        s[0] = rand() % 10;
        s[1] = rand() % 10;
        while (s[1] == s[0]) {
            if (PumpMessages() == -1) break;
            s[1] = rand() % 10;
        }
        for (;;) {
            s[2] = rand() % 10;
            if (PumpMessages() == -1) break;
            if (s[2] != s[0] && s[2] != s[1]) break;
        }
        int sorted[3] = {s[0], s[1], s[2]};
        std::sort(sorted, sorted + 3);
        // Hard and the extra match never hide a number holding both 0 and 9,
        // so the slash item answers at most 8 there.
        const int spread = sorted[2] - sorted[0];
        if (spread == 9 && g_match.difficulty > DifficultyNormal) continue;
        return;
    }
}
