// The one record of the running match and the rules that act on it.
#pragma once

#include "cpu/cpu_knowledge.h"

enum { LogCapacity = 1000 };

enum {
    DifficultyNone = 0,
    DifficultyPractice = 1,
    DifficultyEasy = 2,
    DifficultyNormal = 3,
    DifficultyHard = 4,
    DifficultyExtra = 5,
};

enum { OutcomeRunning = 0, OutcomePlayerWon = 1, OutcomeCpuWon = -1, OutcomeDraw = -2 };

enum { CommandCall = 0, CommandHighLow = 1, CommandSlash = 2, CommandSpecial = 3 };

enum {
    ButtonNone = -1,
    ButtonHighLow = 10,
    ButtonSlash = 11,
    ButtonCancel = 12,
    ButtonSpecial = 13,
};

// The review's codes for the items among a match's commands (numbers with
// repeated digits, which no call can be), and the eat it shows beside them.
enum { LogCodeHighLow = 111, LogCodeSlash = 222, LogCodeSpecial = 333 };
enum { ResultFiller = 5 };
enum { ItemCost = 2 };  // bills per HIGH&LOW or slash

// A close-call flag: none yet; a close call made, which unlocks a command;
// that command used, which is final for the match.
enum CloseCall { CloseCallNone = 0, CloseCallMade = 1, CloseCallSpent = -1 };
// The history board under an opponent's ice.
enum BoardFreeze { BoardNotFrozen = 0, BoardFrozen = 1, BoardThawed = -1 };

enum ScreenLayout { LayoutVs = 0, LayoutStory = 1 };

struct Judgement {
    int eat;
    int bite;
};

// What one turn of a side put in its call log: a number called, or one of
// the items (the CPU only calls numbers).
enum CallKind { CallEmpty = 0, CallNumber, CallHighLow, CallSlash, CallSpecial };

struct CallEntry {
    CallKind kind;
    int number;        // CallNumber: hundreds x 100 + tens x 10 + units
    Judgement answer;  // CallNumber: {-1, -1} until judged; an item has none
};

// A side's turns in order; entries from count on are empty.
struct CallLog {
    CallEntry entries[LogCapacity];
    int count;
};

struct MatchState {
    int playerSecret[3];
    int cpuSecret[3];
    int currentCall[3];
    int turnCount;
    int bills;
    int difficulty;
    int matchOutcome;
    int commandKind;
    CallLog playerCallLog;
    CallLog cpuCallLog;
    char hlLetters[3];
    int slashValue;
    CloseCall playerCloseCall;
    CloseCall cpuCloseCall;
    int specialCommandEnabled;
    int digitRuledOut[10];
    int decoyDigits[2];
    BoardFreeze boardFrozen;
    int freezeEndTurn;
    int opponentIndex;
    int padTop;            // y of the number pad's first row; set by the mode
    int maskDeadlineTurn;  // story's extra match; set by the story
    int dailyMatch;        // 1: the daily number (VS at Hard, the CPU's draws from g_daily.random)
    // What the board marks after an opponent's command (0: nothing).
    int oldNumberRows;  // the player's first rows, answered against the CPU's number before it changed
    int extraCallRow;   // 1 + the CPU row of an extra call; the row after it is the same turn's
    CpuKnowledge cpu;
};

// Program-wide: the match being played.
extern MatchState g_match;

void ResetMatch();
Judgement JudgeCall(const int call[3], const int hidden[3]);
void AppendCallLog();
// Gives the answer to the first call of the log not yet judged; returns its index or -1.
int StoreResult(CallLog* log, Judgement j);
// Appends an entry to a call log; returns its index, or -1 when the log is full.
int AppendEntry(CallLog* log, CallEntry entry);
// Appends a call not yet judged; returns its index or -1.
int AppendNumber(CallLog* log, int value);
// Close-call rule: updates *flag (stays -1 once -1).
void ApplyCloseCall(CloseCall* flag, Judgement j);
int IsCloseCall(Judgement j);
// HIGH&LOW: fills hlLetters from cpuSecret.
void AnswerHighLow();
// Slash: stores and returns max - min of cpuSecret.
int AnswerSlash();
// Item cost: bills down by cost while above 0, never below 0.
void PayItemCost(int cost = ItemCost);
// The player's special command: decoys and five digits marked.
void MarkSpecialCommand();
int MatchScore(int bills, int turnCount);
int NumberOf(const int digits[3]);
// A value that is one digit 0-9 (a pad press may be a button code instead).
inline bool IsDigit(int value) { return value >= 0 && value <= 9; }
