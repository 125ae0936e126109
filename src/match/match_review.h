// The post-match review: for each of the player's turns, how many hidden
// numbers were still possible before and after it, what it taught in bits,
// and the call that would have left the fewest numbers on average. Exact over
// all 720 numbers, items included.
#pragma once

enum { NumberCount = 720, ReviewTurnCapacity = 200 };

enum ReviewMark { ReviewBest = 0, ReviewGood = 1, ReviewWeak = 2 };

// One command of the player with its answer. A call is the number as in the
// call log; an item is LogCodeHighLow (hl holds 'H'/'L' per place) or
// LogCodeSlash (slash holds the answer). The special command teaches the
// review nothing.
struct ReviewCommand {
    int code;
    int eat, bite;
    char hl[3];
    int slash;
    // 1: from this command on the answers are against a new CPU number of
    // three digits from 5 to 9 (High Tide swapped it), known to the player.
    int newNumber = 0;
};

struct ReviewTurn {
    ReviewCommand command;
    int before, after;    // hidden numbers still possible
    double bits;          // log2(before / after)
    double expectedLeft;  // of the player's command, before its answer
    int bestCall;         // the call with the fewest expected left
    double bestExpectedLeft;
    int bestCouldWin;  // 1: the best call is itself still possible
    int mark;          // ReviewMark
};

struct MatchReview {
    int turnCount;
    ReviewTurn turns[ReviewTurnCapacity];
    int solved;                // the last call scored 3 EAT
    int marks[3];              // turns marked best, good, weak
    int possibleLeft;          // numbers still possible after the last turn
    double bestPlayCallsLeft;  // calls best play needs on average from there
};

// The 720 numbers in ascending order.
const int* AllNumbers720();
// Index of a number among them, -1 for one with repeated digits.
int NumberIndex(int number);
// The answer code (eat * 4 + bite) of a call against a hidden number, both
// given by their indices.
int AnswerCode(int callIndex, int hiddenIndex);

// Expected numbers left after calling `call` when `possible` (indices) are
// the candidates.
double ExpectedLeftOfCall(int callIndex, const int* possible, int count);
// The best call for the candidates: fewest expected left, ties to a call
// that could win, then the lowest number. Returns its index.
int BestCallIndex(const int* possible, int count, double* expectedLeft);
// Average calls that best play needs to hit the number, a hit included,
// from these candidates (1 when a single one is left, 0 when none).
double BestPlayCalls(const int* possible, int count);

void ReviewMatch(const ReviewCommand* commands, int count, MatchReview* review);
// The player's commands of g_match, the items' answers taken from cpuSecret.
int CommandsOfCurrentMatch(ReviewCommand* commands, int capacity);

// The one-line summary under the review table (UTF-8).
void ReviewSummary(const MatchReview& review, char* out, int size);
