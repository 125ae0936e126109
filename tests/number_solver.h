// The bot's own solver: three-digit numbers, EAT and BITE counted
// independently of the game's rules code, and the numbers still possible
// after the answers seen.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace matchtest {

struct Number {
    int d[3];
};

inline bool operator==(const Number& a, const Number& b) {
    return a.d[0] == b.d[0] && a.d[1] == b.d[1] && a.d[2] == b.d[2];
}

// Every number of three different digits, 012 first.
const std::vector<Number>& AllNumbers();

// EAT and BITE of a call against a hidden number.
std::pair<int, int> Score(const Number& call, const Number& hidden);

// The numbers still possible: all of them, until Keep narrows them down.
struct Candidates {
    std::vector<Number> left = AllNumbers();

    void Keep(const std::function<bool(const Number&)>& keep);
    bool Contains(const Number& n) const;
    // A call that cannot win: a number already ruled out (any number when
    // nothing is known yet).
    Number KnownWrong() const;
    // Among the numbers ruled out, the one whose answer splits the rest best.
    Number BestWrongProbe() const;
};

}  // namespace matchtest
