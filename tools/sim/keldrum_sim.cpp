// Headless simulator of the CPU opponent: plays only the CPU's side of many
// matches, through the game's own ChooseCpuCall and LearnFromCpuCall, on the
// scripted platform's virtual clock, and prints how many calls each level
// needs to find the player's number.
//
//   keldrum-sim --games N [--seed S] [--review-games R]
//   keldrum-sim --daily-number YYYY-MM-DD   the CPU's number of that day's
//                                           daily match (for the window test)
//
// Per level: level=easy games=N mean=M median=D p90=P max=X within20=W%
// then the review of the CPU's calls, as the game's post-match review rates
// the player's, over the first R games (--review-games, default 1000):
//   review level=easy games=R best=B% good=G% weak=W% bits_per_call=I
//          mean_calls=M best_play=E excess=M-E solver_cpu_ms_mean=T solver_cpu_ms_p99=P solver_cpu_ms_max=X
// best_play is the average number of calls that exact best play (the best
// call by the expected number left, every turn) needs over all 720 numbers;
// solver_cpu_ms is the review's CPU time for one whole match; a last line
// gives the CPU time of the solver's tables, built once per run.
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "cpu/cpu.h"
#include "match/daily_number.h"
#include "match/match_review.h"
#include "platform/script_platform.h"

namespace {

const int CallCap = 200;
const int QuickCalls = 20;
const long long SecondsPerCall = 3;

struct Level {
    const char* name;
    int difficulty;
};

const Level kLevels[] = {
    {"easy", DifficultyEasy},
    {"normal", DifficultyNormal},
    {"hard", DifficultyHard},
    {"extra", DifficultyExtra},
};

// The 720 numbers of three different digits, hundreds first.
std::vector<int> ValidNumbers() {
    std::vector<int> numbers;
    for (int n = 0; n < 1000; ++n) {
        const int h = n / 100, t = n / 10 % 10, u = n % 10;
        if (h != t && h != u && t != u) numbers.push_back(n);
    }
    return numbers;
}

// One match from the CPU's side: the number of calls until one scores 3 EAT,
// or CallCap. The clock moves on by a few seconds before every call.
int PlayCpuSide(int difficulty, int playerNumber, long long* clockSeconds) {
    ResetMatch();
    g_match.difficulty = difficulty;
    g_match.playerSecret[0] = playerNumber / 100;
    g_match.playerSecret[1] = playerNumber / 10 % 10;
    g_match.playerSecret[2] = playerNumber % 10;
    for (int calls = 1; calls <= CallCap; ++calls) {
        *clockSeconds += SecondsPerCall;
        script::SetTimeSeconds(*clockSeconds);
        ChooseCpuCall();
        if (LearnFromCpuCall().eat == 3) return calls;
    }
    return CallCap;
}

// Nearest-rank percentile of a sorted list: the smallest value with at least
// the share q of the games at or below it.
int Percentile(const std::vector<int>& sorted, double q) {
    size_t rank = (size_t)(q * (double)sorted.size() + 0.999999);
    if (rank < 1) rank = 1;
    if (rank > sorted.size()) rank = sorted.size();
    return sorted[rank - 1];
}

void PrintLevel(const char* name, std::vector<int> calls) {
    std::sort(calls.begin(), calls.end());
    long long total = 0;
    int quick = 0;
    for (int c : calls) {
        total += c;
        if (c <= QuickCalls) ++quick;
    }
    const double n = (double)calls.size();
    std::printf("level=%s games=%zu mean=%.2f median=%d p90=%d max=%d within20=%.1f%%\n", name, calls.size(),
                (double)total / n, Percentile(calls, 0.5), Percentile(calls, 0.9), calls.back(), 100.0 * quick / n);
}

// The review's figures of the CPU's calls over a level's reviewed games.
struct ReviewTally {
    long long games = 0, calls = 0, marks[3] = {0, 0, 0};
    double bits = 0, msTotal = 0;
    std::vector<double> ms;
};

// The thread's own CPU time: the machine's other work does not count.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

// Reviews the calls of the match just simulated (g_match's CPU logs).
void ReviewCpuSide(ReviewTally* tally) {
    static ReviewCommand commands[ReviewTurnCapacity];
    static MatchReview review;
    int count = 0;
    for (int i = 0; i < g_match.cpuCallLog.count && count < ReviewTurnCapacity; ++i) {
        const CallEntry& e = g_match.cpuCallLog.entries[i];
        commands[count++] = ReviewCommand{e.number, e.answer.eat, e.answer.bite, {0, 0, 0}, 0};
    }
    const double start = ThreadCpuMs();
    ReviewMatch(commands, count, &review);
    const double ms = ThreadCpuMs() - start;
    tally->games += 1;
    tally->calls += review.turnCount;
    for (int t = 0; t < review.turnCount; ++t) {
        tally->marks[review.turns[t].mark] += 1;
        tally->bits += review.turns[t].bits;
    }
    tally->msTotal += ms;
    tally->ms.push_back(ms);
}

void PrintReview(const char* name, ReviewTally t, double bestPlay) {
    if (t.games == 0 || t.calls == 0) return;
    std::sort(t.ms.begin(), t.ms.end());
    const double p99 = t.ms[(size_t)(0.99 * (double)(t.ms.size() - 1))];
    const double calls = (double)t.calls;
    const double mean = calls / (double)t.games;
    std::printf(
        "review level=%s games=%lld best=%.1f%% good=%.1f%% weak=%.1f%% bits_per_call=%.2f "
        "mean_calls=%.2f best_play=%.2f excess=%.2f solver_cpu_ms_mean=%.3f solver_cpu_ms_p99=%.3f "
        "solver_cpu_ms_max=%.3f\n",
        name, t.games, 100.0 * t.marks[ReviewBest] / calls, 100.0 * t.marks[ReviewGood] / calls,
        100.0 * t.marks[ReviewWeak] / calls, t.bits / calls, mean, bestPlay, mean - bestPlay,
        t.msTotal / (double)t.games, p99, t.ms.back());
}

int Usage() {
    std::fprintf(stderr,
                 "usage: keldrum-sim --games N [--seed S] [--review-games R]\n"
                 "       keldrum-sim --daily-number YYYY-MM-DD\n");
    return 2;
}

int ParsePositive(const char* text, long long* out) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < 0) return 0;
    *out = value;
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    long long games = -1;
    long long seed = 1;
    long long reviewGames = 1000;
    if (argc == 3 && std::strcmp(argv[1], "--daily-number") == 0) {
        if (!IsDailyDate(argv[2])) return Usage();
        script::Reset();
        ResetMatch();
        BeginDailyMatch(argv[2]);
        ChooseCpuSecret();
        std::printf("%d%d%d\n", g_match.cpuSecret[0], g_match.cpuSecret[1], g_match.cpuSecret[2]);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--games") == 0 && i + 1 < argc) {
            if (!ParsePositive(argv[++i], &games)) return Usage();
        } else if (std::strcmp(argv[i], "--review-games") == 0 && i + 1 < argc) {
            if (!ParsePositive(argv[++i], &reviewGames)) return Usage();
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            if (!ParsePositive(argv[++i], &seed)) return Usage();
        } else {
            return Usage();
        }
    }
    if (games < 1) return Usage();

    const std::vector<int> numbers = ValidNumbers();
    std::vector<int> everyNumber(NumberCount);
    for (int i = 0; i < NumberCount; ++i) everyNumber[i] = i;
    // The solver's tables are built once, at the first review of a run.
    const double tablesStart = ThreadCpuMs();
    AllNumbers720();
    const double tablesMs = ThreadCpuMs() - tablesStart;
    const double bestPlay = BestPlayCalls(everyNumber.data(), NumberCount);
    std::vector<ReviewTally> tallies(sizeof kLevels / sizeof kLevels[0]);
    int levelIndex = 0;
    for (const Level& level : kLevels) {
        // Every level meets the same player numbers on the same clock.
        script::Reset();
        script::SeedRandom((unsigned)seed);
        std::mt19937 draw((unsigned)seed);
        long long clockSeconds = 1600000000LL + (long long)(draw() % 100000000u);
        std::uniform_int_distribution<int> pick(0, (int)numbers.size() - 1);
        std::vector<int> calls;
        calls.reserve((size_t)games);
        for (long long g = 0; g < games; ++g) {
            calls.push_back(PlayCpuSide(level.difficulty, numbers[pick(draw)], &clockSeconds));
            if (g < reviewGames) ReviewCpuSide(&tallies[levelIndex]);
        }
        PrintLevel(level.name, calls);
        ++levelIndex;
    }
    for (size_t i = 0; i < tallies.size(); ++i) PrintReview(kLevels[i].name, tallies[i], bestPlay);
    std::printf("review solver_tables_cpu_ms=%.3f\n", tablesMs);
    return 0;
}
