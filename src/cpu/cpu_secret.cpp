// The CPU's hidden number, drawn at the start of every match.
#include <algorithm>
#include <cstdlib>

#include "cpu/cpu.h"
#include "match/daily_number.h"
#include "platform/platform.h"

int CpuDraw(int n, CpuDrawSource usual) {
    if (g_match.dailyMatch) return DailyDraw(&g_daily.random, n);
    return usual == DrawFromPlatform ? RandomUpTo(n - 1) : rand() % n;
}

void ChooseCpuSecret() {
    int* s = g_match.cpuSecret;
    // A fresh sequence from the current second: two matches begun within
    // the same second get the same number.
    srand((unsigned)CurrentTimeSeconds());
    for (;;) {
        if (PumpMessages() == -1) return;
        s[0] = CpuDraw(10, DrawFromRand);
        s[1] = CpuDraw(10, DrawFromRand);
        while (s[1] == s[0]) {
            if (PumpMessages() == -1) break;
            s[1] = CpuDraw(10, DrawFromRand);
        }
        for (;;) {
            s[2] = CpuDraw(10, DrawFromRand);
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
