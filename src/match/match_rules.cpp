// The rules of one match: judging calls, the two items, the player's special
// command, the close call, the logs and the score.
#include <cstdlib>
#include <initializer_list>

#include "match/item_rules.h"
#include "match/match_state.h"

MatchState g_match;

void ResetMatch() {
    MatchState& m = g_match;
    m.turnCount = 0;
    m.difficulty = DifficultyNone;
    m.matchOutcome = OutcomeRunning;
    // Both logs are cleared to their full capacity, not just up to count, which keeps the entries
    // from count on empty.
    for (CallLog* log : {&m.playerCallLog, &m.cpuCallLog}) {
        for (CallEntry& e : log->entries) e = CallEntry{CallEmpty, 0, {-1, -1}};
        log->count = 0;
    }
    m.playerCloseCall = CloseCallNone;
    m.cpuCloseCall = CloseCallNone;
    m.specialCommandEnabled = 0;
    for (int d = 0; d < 10; ++d) m.digitRuledOut[d] = 0;
    m.decoyDigits[0] = 0;
    m.decoyDigits[1] = 0;
    m.boardFrozen = BoardNotFrozen;
    m.freezeEndTurn = 0;
    m.opponentIndex = 0;
    m.dailyMatch = 0;
    m.oldNumberRows = 0;
    m.extraCallRow = 0;
    // playerSecret, cpuSecret, currentCall, bills, commandKind, hlLetters,
    // slashValue, padTop and maskDeadlineTurn are set by the screens and
    // modes before they are read.
    ResetCpuKnowledge(&m.cpu);
}

// Each place of the call scores at most once, an eat before a bite; the modulo reaches the two
// other places. Call 123 against 135: the 1 is an eat, the 2 is nowhere, the 3 is a bite.
Judgement JudgeCall(const int call[3], const int hidden[3]) {
    Judgement j = {0, 0};
    for (int p = 0; p < 3; ++p) {
        if (call[p] == hidden[p]) {
            ++j.eat;
        } else if (call[p] == hidden[(p + 1) % 3] || call[p] == hidden[(p + 2) % 3]) {
            ++j.bite;
        }
    }
    return j;
}

// A leading zero disappears: 0, 1, 2 gives 12.
int NumberOf(const int digits[3]) { return digits[0] * 100 + digits[1] * 10 + digits[2]; }

int AppendEntry(CallLog* log, CallEntry entry) {
    if (log->count >= LogCapacity) return -1;
    log->entries[log->count] = entry;
    return log->count++;
}

int AppendNumber(CallLog* log, int value) { return AppendEntry(log, CallEntry{CallNumber, value, {-1, -1}}); }

int StoreResult(CallLog* log, Judgement j) {
    for (int i = 0; i < log->count; ++i) {
        CallEntry& e = log->entries[i];
        // Item entries also keep {-1, -1}, so without the kind test an item would take the answer
        // meant for a later call.
        if (e.kind == CallNumber && e.answer.eat == -1 && e.answer.bite == -1) {
            e.answer = j;
            return i;
        }
    }
    return -1;
}

void AppendCallLog() {
    // The first slot holds either a digit or the code of a button. Only with a digit are the other
    // two slots read.
    const int first = g_match.currentCall[0];
    if (IsDigit(first)) {
        AppendNumber(&g_match.playerCallLog, NumberOf(g_match.currentCall));
        return;
    }
    const ItemRule* item = ItemOfButton(first);
    if (!item) return;  // the turn ended without an input: nothing is logged
    AppendEntry(&g_match.playerCallLog, CallEntry{item->kind, 0, {-1, -1}});
}

// Two eats, or all three digits found in any mix: 1 eat with 2 bites counts. The last test is
// needed because a win also adds up to 3.
int IsCloseCall(Judgement j) { return (j.eat == 2 || j.eat + j.bite == 3) && j.eat != 3; }

void ApplyCloseCall(CloseCall* flag, Judgement j) {
    // A later call that is not close leaves an earlier CloseCallMade standing.
    if (*flag != CloseCallSpent && IsCloseCall(j)) *flag = CloseCallMade;
}

void AnswerHighLow() {
    for (int p = 0; p < 3; ++p) {
        g_match.hlLetters[p] = g_match.cpuSecret[p] >= 5 ? 'H' : 'L';
    }
}

int AnswerSlash() {
    const int* s = g_match.cpuSecret;
    int lowest = s[0];
    int highest = s[0];
    for (int p = 1; p < 3; ++p) {
        if (s[p] < lowest) lowest = s[p];
        if (s[p] > highest) highest = s[p];
    }
    g_match.slashValue = highest - lowest;
    return g_match.slashValue;
}

// An item is not refused for lack of bills: with 1 bill left and a cost of 2, the bills go to 0.
void PayItemCost(int cost) {
    if (cost > 0 && g_match.bills > 0) {
        g_match.bills -= cost;
        // Never below nothing, whatever is left.
        if (g_match.bills < 0) g_match.bills = 0;
    }
}

static int InCpuSecret(int digit) {
    const int* s = g_match.cpuSecret;
    return digit == s[0] || digit == s[1] || digit == s[2];
}

void MarkSpecialCommand() {
    // ApplyCloseCall leaves a spent flag alone, so no later close call sets it again before
    // ResetMatch.
    g_match.cpuCloseCall = CloseCallSpent;
    // Drawing again until it fits comes to an end: a secret of three different digits leaves seven
    // for the first decoy and six for the second.
    int first = rand() % 10;
    while (InCpuSecret(first)) first = rand() % 10;
    int second = rand() % 10;
    while (InCpuSecret(second) || second == first) second = rand() % 10;
    g_match.decoyDigits[0] = first;
    g_match.decoyDigits[1] = second;
    // With secret 507 and decoys 2 and 9, the digits 1, 3, 4, 6 and 8 are ruled out. The other
    // five stay open, and nothing here tells decoys from real digits.
    for (int d = 0; d < 10; ++d) {
        if (!InCpuSecret(d) && d != first && d != second) g_match.digitRuledOut[d] = 1;
    }
}

// 5 bills after 8 turns: left is 22, so (500 + 484) * 10 = 9840.
int MatchScore(int bills, int turnCount) {
    const int left = 30 - turnCount;
    return (bills * 100 + left * left) * 10;
}
