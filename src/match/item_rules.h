// The commands of the number pad's first press that take one press: the two
// items and the player's special command. One row each holds all that the
// pad, the turn, the board, the keys and the records know of it, so a new
// item is a new row (with its button, command, call kind and review code named in
// match_state.h and its button placed on the pad).
#pragma once

#include "match/match_state.h"
#include "platform/platform.h"

struct ItemRule {
    int button;     // the pad's button that uses it (ButtonHighLow, ...)
    int command;    // what ReadPlayerTurn gives for it (CommandHighLow, ...)
    int key;        // the key that presses its button as a click does
    CallKind kind;  // its entries in playerCallLog
    int logCode;    // its code among the review's commands
    int cost;       // bills it takes after its answer (while there are any)
    // Whether the first press offers it now; nullptr: always.
    bool (*offered)();
    // Works the answer out into g_match and shows it on the turn screen.
    void (*answer)(ScreenLayout layout);
    // Its row on the history board, with the latest answer.
    void (*drawBoardRow)(int x, int y, Colour colour);
    // Its answer as the records keep it (from g_match, after the answer).
    void (*recordAnswer)(char* out, int size);
    const char* recordName;  // the command's name in the records
    const char* shareLine;   // its line in the daily number's shared text
};

extern const ItemRule kItemRules[];
extern const int ItemRuleCount;

// The row of a pad button, command or call-log kind; nullptr when none has it
// (a digit, a call, cancel).
const ItemRule* ItemOfButton(int button);
const ItemRule* ItemOfCommand(int command);
const ItemRule* ItemOfKind(CallKind kind);
const ItemRule* ItemOfLogCode(int logCode);

// The keys of the items' buttons, in table order; gives their count.
int ItemKeys(int* keys, int capacity);

// Each item's answer on the turn screen, by the layout's positions (the
// turn screen holds them).
void ShowHighLowAnswer(ScreenLayout layout);
void ShowSlashAnswer(ScreenLayout layout);
void ShowSpecialCommand(ScreenLayout layout);
