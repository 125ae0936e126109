// The daily number's CPU, pinned for three days: its hidden number and its
// first calls against one player's number, whatever the clock and the
// platform's generator. The same values must come out on every system, so
// this is a plain program (the Windows build has no GoogleTest): ctest runs
// it here, and tests/windows/wine_test.sh runs its Windows build under Wine.
// With --print it prints what it draws, to pin a change of the generator.
#include <cstdio>
#include <cstring>

#include "cpu/cpu.h"
#include "match/daily_number.h"
#include "platform/script_platform.h"

namespace {

enum { PinnedCalls = 6 };

struct PinnedDay {
    const char* date;
    int secret;
    int calls[PinnedCalls];  // 0 after a call that found the player's number
};

// The player hides 381 on each day.
const PinnedDay kPinnedDays[] = {
    {"2025-01-01", 246, {641, 198, 57, 821, 831, 813}},
    {"2025-06-15", 503, {63, 319, 241, 817, 351, 318}},
    {"2026-12-16", 497, {605, 417, 329, 381, 0, 0}},
};

// The day played with the clock (and so srand and the platform's
// generator) at `clock`.
PinnedDay PlayDay(const char* date, long long clock) {
    script::Reset();
    script::SetTimeSeconds(clock);
    script::SeedRandom(static_cast<unsigned>(clock));
    ResetMatch();
    BeginDailyMatch(date);
    ChooseCpuSecret();
    PinnedDay day = {date, NumberOf(g_match.cpuSecret), {}};
    g_match.playerSecret[0] = 3;
    g_match.playerSecret[1] = 8;
    g_match.playerSecret[2] = 1;
    for (int turn = 0; turn < PinnedCalls; ++turn) {
        script::SetTimeSeconds(clock + 7 * turn);
        ChooseCpuCall();
        day.calls[turn] = NumberOf(g_match.cpu.cpuCall);
        if (LearnFromCpuCall().eat == 3) break;
    }
    return day;
}

void PrintDay(std::FILE* to, const PinnedDay& day) {
    // As numbers, not digits: a leading 0 would make an octal literal of the table's row.
    std::fprintf(to, "{\"%s\", %d, {", day.date, day.secret);
    for (int i = 0; i < PinnedCalls; ++i) std::fprintf(to, i ? ", %d" : "%d", day.calls[i]);
    std::fprintf(to, "}},\n");
}

}  // namespace

int main(int argc, char** argv) {
    const bool print = argc > 1 && std::strcmp(argv[1], "--print") == 0;
    int failed = 0;
    for (const PinnedDay& pinned : kPinnedDays) {
        for (long long clock : {1000LL, 1735689600LL}) {
            const PinnedDay got = PlayDay(pinned.date, clock);
            if (print) {
                PrintDay(stdout, got);
                break;
            }
            const bool same = got.secret == pinned.secret &&
                              std::memcmp(got.calls, pinned.calls, sizeof got.calls) == 0 &&
                              g_match.difficulty == DifficultyHard;
            if (same) continue;
            ++failed;
            std::fprintf(stderr, "daily draws of %s at clock %lld: got ", pinned.date, clock);
            PrintDay(stderr, got);
        }
    }
    if (!print) std::printf("daily draws: %s\n", failed ? "FAILED" : "the pinned values, on each day");
    return failed ? 1 : 0;
}
