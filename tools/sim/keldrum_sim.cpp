// Headless simulator of the CPU opponent: plays only the CPU's side of many
// matches, through the game's own ChooseCpuCall and LearnFromCpuCall, on the
// scripted platform's virtual clock, and prints how many calls each level
// needs to find the player's number.
//
//   keldrum-sim --games N [--seed S]
//
// Per level: level=easy games=N mean=M median=D p90=P max=X within20=W%
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "cpu/cpu.h"
#include "script_platform.h"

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
    std::printf("level=%s games=%zu mean=%.2f median=%d p90=%d max=%d within20=%.1f%%\n", name,
                calls.size(), (double)total / n, Percentile(calls, 0.5), Percentile(calls, 0.9),
                calls.back(), 100.0 * quick / n);
}

int Usage() {
    std::fprintf(stderr, "usage: keldrum-sim --games N [--seed S]\n");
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--games") == 0 && i + 1 < argc) {
            if (!ParsePositive(argv[++i], &games)) return Usage();
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            if (!ParsePositive(argv[++i], &seed)) return Usage();
        } else {
            return Usage();
        }
    }
    if (games < 1) return Usage();

    const std::vector<int> numbers = ValidNumbers();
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
        }
        PrintLevel(level.name, calls);
    }
    return 0;
}
