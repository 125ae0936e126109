/*
 * Replays the player's commands one by one over the set of hidden numbers still possible,
 * narrowing that set by each answer and comparing the command with the best call at that moment.
 * CommandsOfCurrentMatch turns the call log into commands, ReviewMatch walks through them and
 * fills the review, and ReviewSummary puts its totals into one line. Candidates are handled as
 * indices 0 to 719, not as the numbers themselves; NumberIndex and AllNumbers720 convert between
 * the two. All lookups go through Tables, which is built on first use and not changed afterwards.
 */
#include "match/match_review.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/language.h"
#include "match/item_rules.h"
#include "match/match_state.h"

namespace {

// The summary's texts.
const char* const kSummaryMarks = N_("最善%d・好手%d・悪手%d。");

// The highest code in use is 12 (3 EAT). Arrays of this size also hold the 8 HIGH&LOW classes and
// the 10 slash classes.
enum { AnswerCodes = 16 };  // eat * 4 + bite

// indexOf is looked up by the number itself, the other arrays by index. In answer the row is the
// call and the column the hidden number.
struct NumberTables {
    int numbers[NumberCount];
    int indexOf[1000];
    unsigned char answer[NumberCount][NumberCount];
    unsigned char highLow[NumberCount];  // bit p set: the digit at p is 5 or more
    unsigned char slash[NumberCount];
};

const NumberTables& Tables() {
    static const NumberTables* tables = [] {
        NumberTables* t = new NumberTables;
        int count = 0;
        for (int n = 0; n < 1000; ++n) {
            const int h = n / 100, te = n / 10 % 10, u = n % 10;
            t->indexOf[n] = -1;
            // Leaves 10 * 9 * 8 = 720 numbers, so count ends exactly at NumberCount. Index 0 is
            // 12, read as the digits 0 1 2.
            if (h == te || h == u || te == u) continue;
            t->indexOf[n] = count;
            t->numbers[count++] = n;
        }
        for (int i = 0; i < NumberCount; ++i) {
            const int n = t->numbers[i];
            const int d[3] = {n / 100, n / 10 % 10, n % 10};
            // For 507 the bits are 1 | 4 = 5, and slash below becomes 7 - 0 = 7. AnswerClass must
            // set its bits in the same order.
            t->highLow[i] = static_cast<unsigned char>((d[0] >= 5 ? 1 : 0) | (d[1] >= 5 ? 2 : 0) | (d[2] >= 5 ? 4 : 0));
            int lo = d[0], hi = d[0];
            for (int p = 1; p < 3; ++p) {
                if (d[p] < lo) lo = d[p];
                if (d[p] > hi) hi = d[p];
            }
            t->slash[i] = static_cast<unsigned char>(hi - lo);
            for (int j = 0; j < NumberCount; ++j) {
                const int m = t->numbers[j];
                const int e[3] = {m / 100, m / 10 % 10, m % 10};
                const Judgement a = JudgeCall(d, e);
                t->answer[i][j] = static_cast<unsigned char>(a.eat * 4 + a.bite);
            }
        }
        return t;
    }();
    return *tables;
}

// Sum of the squared class sizes over the count: the expected size of the
// class the hidden number falls in.
double ExpectedOf(const int* sizes, int classes, int count) {
    // Classes of 3 and 1 among 4 candidates give (9 + 1) / 4 = 2.5: three times in four the hidden
    // number is in the larger class.
    double sum = 0;
    for (int k = 0; k < classes; ++k) sum += static_cast<double>(sizes[k]) * sizes[k];
    return count > 0 ? sum / count : 0;
}

// The class of a hidden number under a command, and how many classes the
// command's answers have.
int ClassOf(const ReviewCommand& c, int hidden, int* classes) {
    const NumberTables& t = Tables();
    if (c.code == LogCodeHighLow) {
        *classes = 8;
        return t.highLow[hidden];
    }
    if (c.code == LogCodeSlash) {
        *classes = 10;
        return t.slash[hidden];
    }
    *classes = AnswerCodes;
    // A code that is no call, such as the special command's, puts every hidden number in class 0,
    // so it separates nothing.
    const int call = NumberIndex(c.code);
    return call < 0 ? 0 : t.answer[call][hidden];
}

// The class that the command's own answer names, -1 when it teaches nothing.
int AnswerClass(const ReviewCommand& c) {
    if (c.code == LogCodeHighLow) {
        int bits = 0;
        // A place without 'H' counts as low. The result must equal the highLow value of the
        // numbers that fit, since ReviewMatch compares the two directly.
        for (int p = 0; p < 3; ++p)
            if (c.hl[p] == 'H') bits |= 1 << p;
        return bits;
    }
    if (c.code == LogCodeSlash) return c.slash >= 0 && c.slash <= 9 ? c.slash : -1;
    if (NumberIndex(c.code) < 0) return -1;
    return c.eat * 4 + c.bite;
}

// The numbers High Tide can swap in: three different digits from 5 to 9.
std::vector<int> HighDigitNumberIndexes() {
    std::vector<int> out;
    const int* numbers = Tables().numbers;
    // Gives 5 * 4 * 3 = 60 indices, in ascending order.
    for (int i = 0; i < NumberCount; ++i)
        if (numbers[i] / 100 >= 5 && numbers[i] / 10 % 10 >= 5 && numbers[i] % 10 >= 5) out.push_back(i);
    return out;
}

// The special command's code has repeated digits, so NumberIndex gives -1 and it is the logged
// command that counts as teaching nothing.
bool Teaches(const ReviewCommand& c) {
    return c.code == LogCodeHighLow || c.code == LogCodeSlash || NumberIndex(c.code) >= 0;
}

// Average number of calls when BestCallIndex is followed at every step: one call, plus each answer
// class's own average weighted by its share. With two candidates the best call is one of them, so
// the result is 1 + 1/2 * 1 = 1.5. The recursion ends because with two or more candidates the best
// call always splits them: calling a candidate already sets that one apart from the rest.
double BestPlayCallsOf(std::vector<int>& possible) {
    const int count = static_cast<int>(possible.size());
    if (count <= 1) return count;
    double left = 0;
    const int best = BestCallIndex(possible.data(), count, &left);
    const NumberTables& t = Tables();
    std::vector<int> classes[AnswerCodes];
    for (int h : possible) classes[t.answer[best][h]].push_back(h);
    double calls = 1;  // this call
    for (int k = 0; k < AnswerCodes; ++k) {
        if (k == 3 * 4 || classes[k].empty()) continue;  // 3 EAT: found
        calls += static_cast<double>(classes[k].size()) / count * BestPlayCallsOf(classes[k]);
    }
    return calls;
}

}  // namespace

static int BestCallIndexOf(const int* possible, int count, double* expectedLeft);

const int* AllNumbers720() { return Tables().numbers; }

// Any int may be passed: item codes and values outside 0 to 999 give -1, which callers use to tell
// a call from an item.
int NumberIndex(int number) { return number >= 0 && number < 1000 ? Tables().indexOf[number] : -1; }

// Unlike NumberIndex this checks nothing; both arguments must be 0 to 719, so a -1 has to be
// caught before.
int AnswerCode(int callIndex, int hiddenIndex) { return Tables().answer[callIndex][hiddenIndex]; }

double ExpectedLeftOfCall(int callIndex, const int* possible, int count) {
    const NumberTables& t = Tables();
    int sizes[AnswerCodes] = {};
    for (int i = 0; i < count; ++i) ++sizes[t.answer[callIndex][possible[i]]];
    return ExpectedOf(sizes, AnswerCodes, count);
}

// The count alone identifies the full set, which holds only while callers pass different indices.
// A duplicate could bring the count to 720 for a smaller set and fetch or store the wrong result.
int BestCallIndex(const int* possible, int count, double* expectedLeft) {
    // Every first turn asks about all 720: worked out once.
    static int wholeBest = -1;
    static double wholeLeft = 0;
    if (count == NumberCount && wholeBest >= 0) {
        if (expectedLeft) *expectedLeft = wholeLeft;
        return wholeBest;
    }
    const int best = BestCallIndexOf(possible, count, expectedLeft);
    if (count == NumberCount) {
        wholeBest = best;
        // Worked out even when this caller did not ask for it, because a later caller served from
        // the stored result may.
        wholeLeft = expectedLeft ? *expectedLeft : ExpectedLeftOfCall(best, possible, count);
    }
    return best;
}

static int BestCallIndexOf(const int* possible, int count, double* expectedLeft) {
    const NumberTables& t = Tables();
    // Kept between calls, so the marks of the previous candidates must be cleared first.
    static thread_local unsigned char isPossible[NumberCount];
    for (int i = 0; i < NumberCount; ++i) isPossible[i] = 0;
    for (int i = 0; i < count; ++i) isPossible[possible[i]] = 1;
    int best = -1;
    long long bestSum = 0;
    // Tries all 720 calls, also those that can no longer win, since one of them may split the
    // candidates better. The numbers ascend and only a strictly better call replaces the best, so
    // the lowest number wins a full tie. Integer sums keep the ties exact; the division waits
    // until the end.
    for (int call = 0; call < NumberCount; ++call) {
        int sizes[AnswerCodes] = {};
        const unsigned char* row = t.answer[call];
        for (int i = 0; i < count; ++i) ++sizes[row[possible[i]]];
        long long sum = 0;
        for (int k = 0; k < AnswerCodes; ++k) sum += static_cast<long long>(sizes[k]) * sizes[k];
        // Equal sums are equal expectations; a call that could win goes first.
        if (best < 0 || sum < bestSum || (sum == bestSum && isPossible[call] && !isPossible[best])) {
            best = call;
            bestSum = sum;
        }
    }
    // With no candidates every sum is 0, so best is index 0 and the expectation 0. The returned
    // index is therefore valid even then, and ReviewMatch relies on that.
    if (expectedLeft) *expectedLeft = count > 0 ? static_cast<double>(bestSum) / count : 0;
    return best;
}

double BestPlayCalls(const int* possible, int count) {
    std::vector<int> set(possible, possible + count);
    return BestPlayCallsOf(set);
}

void ReviewMatch(const ReviewCommand* commands, int count, MatchReview* review) {
    *review = MatchReview{};
    std::vector<int> possible(NumberCount);
    for (int i = 0; i < NumberCount; ++i) possible[i] = i;
    // Only the first ReviewTurnCapacity commands are reviewed, though a call log can hold more;
    // solved and possibleLeft then describe the last turn reviewed.
    if (count > ReviewTurnCapacity) count = ReviewTurnCapacity;
    for (int n = 0; n < count; ++n) {
        const ReviewCommand& c = commands[n];
        ReviewTurn& turn = review->turns[n];
        // Earlier answers say nothing about the new number, so the set starts again from the 60
        // high-digit numbers, before this turn's best call is sought.
        if (c.newNumber) possible = HighDigitNumberIndexes();
        turn.command = c;
        turn.before = static_cast<int>(possible.size());
        const int bestIndex = BestCallIndex(possible.data(), turn.before, &turn.bestExpectedLeft);
        turn.bestCall = AllNumbers720()[bestIndex];
        turn.bestCouldWin = 0;
        for (int h : possible)
            if (h == bestIndex) turn.bestCouldWin = 1;

        int callWasPossible = 0;
        // An item gives -1, which equals no candidate, so callWasPossible stays 0.
        const int callIndex = NumberIndex(c.code);
        for (int h : possible)
            if (h == callIndex) callWasPossible = 1;
        if (Teaches(c)) {
            int classes = 0;
            int sizes[AnswerCodes] = {};
            for (int h : possible) ++sizes[ClassOf(c, h, &classes)];
            // Sets classes even when no candidate is left and the loop above did not run; any
            // valid index would do.
            ClassOf(c, 0, &classes);
            turn.expectedLeft = ExpectedOf(sizes, classes, turn.before);
            const int answer = AnswerClass(c);
            std::vector<int> next;
            for (int h : possible)
                if (ClassOf(c, h, &classes) == answer) next.push_back(h);
            possible.swap(next);
        } else {
            turn.expectedLeft = turn.before;
        }
        turn.after = static_cast<int>(possible.size());
        // Going from 720 to 90 candidates gives log2(8) = 3 bits. The set only shrinks within a
        // turn, so after above 0 means before is too.
        turn.bits = turn.after > 0 ? std::log2(static_cast<double>(turn.before) / turn.after) : 0;

        // A win is best. Otherwise best matches the best call (a call that
        // could not win does not match one that could); good leaves at most half as many again or
        // one number more; the rest is weak, and so is a command that taught
        // nothing without a chance to win.
        const double best = turn.bestExpectedLeft, own = turn.expectedLeft;
        // The larger allowance counts: a best of 1 allows 2, a best of 4 allows 6.
        const double goodLimit = best * 1.5 > best + 1.0 ? best * 1.5 : best + 1.0;
        const int ownCouldWin = callWasPossible;
        const bool tie = own <= best + 1e-9 && own >= best - 1e-9;
        // The index is checked because eat is only an answer for calls; items carry a filler
        // there.
        if (callIndex >= 0 && c.eat == 3) {
            turn.mark = ReviewBest;  // nothing does better than winning
        } else if (turn.after == turn.before && !ownCouldWin) {
            // Must be tested before the limits. With one candidate left, calling another number
            // still leaves 1, equal to the best of 1 and within the good limit of 2, so it would
            // otherwise pass as good.
            turn.mark = ReviewWeak;
        } else if (own < best - 1e-9 || (tie && (ownCouldWin || !turn.bestCouldWin))) {
            // Falling below the best is possible for an item, because BestCallIndex compares calls
            // only.
            turn.mark = ReviewBest;
        } else if (own <= goodLimit + 1e-9) {
            turn.mark = ReviewGood;
        } else {
            turn.mark = ReviewWeak;
        }
        review->marks[turn.mark] += 1;
    }
    review->turnCount = count;
    // An empty match has no last command to look at, so the count is tested first.
    review->solved = count > 0 && NumberIndex(commands[count - 1].code) >= 0 && commands[count - 1].eat == 3;
    review->possibleLeft = static_cast<int>(possible.size());
    review->bestPlayCallsLeft = review->solved ? 0 : BestPlayCalls(possible.data(), review->possibleLeft);
}

int CommandsOfCurrentMatch(ReviewCommand* commands, int capacity) {
    const MatchState& m = g_match;
    int count = 0;
    for (int i = 0; i < m.playerCallLog.count && count < capacity; ++i) {
        const CallEntry& e = m.playerCallLog.entries[i];
        // Null for an ordinary call, which then keeps its own number and answer.
        const ItemRule* item = ItemOfKind(e.kind);
        ReviewCommand c{};
        c.code = item ? item->logCode : e.number;
        c.eat = item ? ResultFiller : e.answer.eat;
        c.bite = item ? -1 : e.answer.bite;
        for (int p = 0; p < 3; ++p) c.hl[p] = m.cpuSecret[p] >= 5 ? 'H' : 'L';
        int lo = m.cpuSecret[0], hi = m.cpuSecret[0];
        for (int p = 1; p < 3; ++p) {
            if (m.cpuSecret[p] < lo) lo = m.cpuSecret[p];
            if (m.cpuSecret[p] > hi) hi = m.cpuSecret[p];
        }
        c.slash = hi - lo;
        // With oldNumberRows at 3, rows 0 to 2 belong to the old number and only row 3 carries the
        // flag. At 0 the number never changed, and without the first test row 0 would be flagged.
        c.newNumber = m.oldNumberRows > 0 && i == m.oldNumberRows;
        if (c.code != LogCodeHighLow && c.code != LogCodeSlash && c.eat < 0) break;  // not answered yet
        commands[count++] = c;
    }
    return count;
}

void ReviewSummary(const MatchReview& r, char* out, int size) {
    char marks[96];
    std::snprintf(marks, sizeof marks, Tr(kSummaryMarks), r.marks[ReviewBest], r.marks[ReviewGood],
                  r.marks[ReviewWeak]);
    if (r.solved) {
        std::vector<int> start(NumberCount);
        for (int i = 0; i < NumberCount; ++i) start[i] = i;
        // Follows best play through the whole tree from 720 candidates, so it is worked out once,
        // when a solved match is first summed up.
        static const double fromStart = BestPlayCalls(start.data(), NumberCount);
        std::snprintf(out, size, TrN("%s%d手で正解（最善手だけなら平均%.1f手）", r.turnCount), marks, r.turnCount,
                      fromStart);
    } else if (r.possibleLeft > 0) {
        std::snprintf(out, size, TrN("%s残り%d通り、平均であと%.1f手で解けた", r.possibleLeft), marks, r.possibleLeft,
                      r.bestPlayCallsLeft);
    } else {
        // Not solved and no candidate left: there is nothing to estimate, so only the marks are
        // shown.
        std::snprintf(out, size, "%s", marks);
    }
}
