// The two items and the player's special command, one row each.
#include "match/item_rules.h"

#include <cstdio>
#include <string>

#include "app/language.h"

namespace {

// Earned by a close call of the CPU, in a match that offers it, once.
bool SpecialCommandOffered() { return g_match.cpuCloseCall == CloseCallMade && g_match.specialCommandEnabled == 1; }

void AnswerHighLowItem(ScreenLayout layout) {
    // The answer comes before the drawing: ShowHighLowAnswer gets only the layout, so the answer
    // has to be in shared state by then.
    AnswerHighLow();
    ShowHighLowAnswer(layout);
}

void AnswerSlashItem(ScreenLayout layout) {
    AnswerSlash();
    ShowSlashAnswer(layout);
}

void AnswerSpecialCommand(ScreenLayout layout) {
    MarkSpecialCommand();
    ShowSpecialCommand(layout);
}

// Item rows always show the latest answer: hlLetters and slashValue hold
// only the last one. HIGH&LOW's row gives it in short words, one per digit
// (the board's column has no room for HIGH and LOW).
const char* const kHighWord = N_("高");
const char* const kLowWord = N_("低");

void DrawHighLowRow(int x, int y, Colour colour) {
    const MatchState& m = g_match;
    const char* word[3];
    for (int p = 0; p < 3; ++p) word[p] = m.hlLetters[p] == 'H' ? Tr(kHighWord) : Tr(kLowWord);
    DrawTextFormatAt(x, y, colour, "%s %s %s", word[0], word[1], word[2]);
}

void DrawSlashRow(int x, int y, Colour colour) { DrawTextFormatAt(x, y, colour, "slash %d", g_match.slashValue); }

// Shows a fixed label, unlike the two rows above, which print the answer itself.
void DrawSpecialRow(int x, int y, Colour colour) { DrawTextAt(x, y, Tr("reihu"), colour); }

void RecordHighLow(char* out, int size) {
    const MatchState& m = g_match;
    // Letters H, L, H are recorded as HLH. That takes four bytes with the terminator; a smaller
    // buffer gets a cut text.
    std::snprintf(out, size, "%c%c%c", m.hlLetters[0], m.hlLetters[1], m.hlLetters[2]);
}

void RecordSlash(char* out, int size) { std::snprintf(out, size, "%d", g_match.slashValue); }

// The digits the command marked, as "0,4,5,8,9".
void RecordSpecial(char* out, int size) {
    std::string digits;
    for (int d = 0; d < 10; ++d) {
        if (!g_match.digitRuledOut[d]) continue;
        // The comma goes before each digit but the first, so none trails, and with no digit marked
        // the text is empty.
        if (!digits.empty()) digits += ",";
        digits += static_cast<char>('0' + d);
    }
    std::snprintf(out, size, "%s", digits.c_str());
}

}  // namespace

// clang-format off
const ItemRule kItemRules[] = {
    {.button = ButtonHighLow, .command = CommandHighLow, .key = KeyH, .kind = CallHighLow, .logCode = LogCodeHighLow,
     .cost = ItemCost, .offered = nullptr, .answer = AnswerHighLowItem, .drawBoardRow = DrawHighLowRow, .recordAnswer = RecordHighLow,
     .recordName = "HIGH&LOW", .shareLine = "🔍 HIGH&LOW\n"},
    {.button = ButtonSlash, .command = CommandSlash, .key = KeyS, .kind = CallSlash, .logCode = LogCodeSlash,
     .cost = ItemCost, .offered = nullptr, .answer = AnswerSlashItem, .drawBoardRow = DrawSlashRow, .recordAnswer = RecordSlash,
     .recordName = "slash", .shareLine = "🔍 slash\n"},
    {.button = ButtonSpecial, .command = CommandSpecial, .key = KeyC, .kind = CallSpecial, .logCode = LogCodeSpecial,
     .cost = 0, .offered = SpecialCommandOffered, .answer = AnswerSpecialCommand, .drawBoardRow = DrawSpecialRow, .recordAnswer = RecordSpecial,
     .recordName = "special", .shareLine = "🔍\n"},
};
// clang-format on
const int ItemRuleCount = sizeof kItemRules / sizeof kItemRules[0];

const ItemRule* ItemOfButton(int button) {
    for (const ItemRule& item : kItemRules)
        if (item.button == button) return &item;
    return nullptr;
}

const ItemRule* ItemOfCommand(int command) {
    for (const ItemRule& item : kItemRules)
        if (item.command == command) return &item;
    return nullptr;
}

// A null result is how callers tell an ordinary call from an item: DailyShareText then draws
// squares, and CommandsOfCurrentMatch uses the called number.
const ItemRule* ItemOfKind(CallKind kind) {
    for (const ItemRule& item : kItemRules)
        if (item.kind == kind) return &item;
    return nullptr;
}

const ItemRule* ItemOfLogCode(int logCode) {
    for (const ItemRule& item : kItemRules)
        if (item.logCode == logCode) return &item;
    return nullptr;
}

int ItemKeys(int* keys, int capacity) {
    int count = 0;
    // Keys that do not fit are dropped and not counted: with room for two, H and S are stored and
    // 2 is returned.
    for (const ItemRule& item : kItemRules)
        if (count < capacity) keys[count++] = item.key;
    return count;
}
