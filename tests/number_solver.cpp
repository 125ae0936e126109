/*
 * Scores calls digit by digit and filters a candidate list that starts as all 720 numbers. Probes
 * are picked from the numbers Keep has removed, so each choice depends on the filtering done
 * before it.
 */
#include "number_solver.h"

#include <algorithm>

namespace matchtest {

const std::vector<Number>& AllNumbers() {
    static const std::vector<Number> all = [] {
        std::vector<Number> numbers;
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b)
                for (int c = 0; c < 10; ++c)
                    if (a != b && a != c && b != c) numbers.push_back({{a, b, c}});
        return numbers;
    }();
    return all;
}

// Needs three different digits per number, which keeps eat + bite within 3; 132 against 123 gives
// {1, 2}.
std::pair<int, int> Score(const Number& call, const Number& hidden) {
    int eat = 0, bite = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (call.d[i] == hidden.d[j]) (i == j ? eat : bite)++;
    return {eat, bite};
}

void Candidates::Keep(const std::function<bool(const Number&)>& keep) {
    std::vector<Number> next;
    for (const Number& n : left)
        if (keep(n)) next.push_back(n);
    left = next;
}

bool Candidates::Contains(const Number& n) const { return std::find(left.begin(), left.end(), n) != left.end(); }

Number Candidates::KnownWrong() const {
    for (const Number& n : AllNumbers())
        if (!Contains(n)) return n;
    // Reached only when no number is missing from left, so it is never empty here.
    return left.front();
}

Number Candidates::BestWrongProbe() const {
    if (left.size() <= 1) return KnownWrong();
    Number best = KnownWrong();
    size_t bestWorst = left.size() + 1;
    for (const Number& probe : AllNumbers()) {
        if (Contains(probe)) continue;
        int counts[4][4] = {};
        size_t worst = 0;
        for (const Number& n : left) {
            auto r = Score(probe, n);
            worst = std::max<size_t>(worst, ++counts[r.first][r.second]);
        }
        // The smallest largest group wins, ties going to the earlier probe: with 123 and 132 left,
        // 012 answers 0-2 and 1-1, so worst is 1.
        if (worst < bestWorst) {
            bestWorst = worst;
            best = probe;
        }
    }
    return best;
}

}  // namespace matchtest
