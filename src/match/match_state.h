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

enum { LogCodeHighLow = 111, LogCodeSlash = 222, LogCodeSpecial = 333 };
enum { ResultFiller = 5 };
enum { ItemCost = 2 };  // bills per HIGH&LOW or slash

// A close-call flag: none yet; a close call made, which unlocks a command;
// that command used, which is final for the match.
enum CloseCall { CloseCallNone = 0, CloseCallMade = 1, CloseCallSpent = -1 };
// The history board under an opponent's ice.
enum BoardFreeze { BoardNotFrozen = 0, BoardFrozen = 1, BoardThawed = -1 };

enum ScreenLayout { LayoutVs = 0, LayoutStory = 1 };

struct ResultLog {
    int eat[LogCapacity];
    int bite[LogCapacity];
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
    int playerCallLog[LogCapacity];
    ResultLog playerResultLog;
    int cpuCallLog[LogCapacity];
    ResultLog cpuResultLog;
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
    int dailyMatch;        // 1: the daily number (VS at Hard, the CPU's draws follow the date)
    unsigned cpuSeed;      // 0: the CPU seeds rand from the clock; else from this and its calls so far
    // What the board marks after an opponent's command (0: nothing).
    int oldNumberRows;  // the player's first rows, answered against the CPU's number before it changed
    int extraCallRow;   // 1 + the CPU row of an extra call; the row after it is the same turn's
    CpuKnowledge cpu;
};

// Program-wide: the match being played.
extern MatchState g_match;

struct Judgement {
    int eat;
    int bite;
};

void ResetMatch();
Judgement JudgeCall(const int call[3], const int hidden[3]);
void AppendCallLog();
// Stores an answer in the first free slot of a result log; returns the index or -1.
int StoreResult(ResultLog* log, Judgement j);
// Appends a number to a call log (first 0 slot); returns the index or -1.
int AppendNumber(int* callLog, int value);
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
