// Each story opponent's command: when it fires and what it does to the match.
#include <cstdlib>

#include "app/assets.h"
#include "app/language.h"
#include "cpu/cpu.h"
#include "match/match_screens.h"
#include "story/story.h"

namespace {

// Pelli: the board is iced over for this turn and the next two, and the
// CPU's call of this turn is drawn at random.
void FreezeBoard() {
    MatchState& m = g_match;
    m.boardFrozen = BoardFrozen;
    m.freezeEndTurn = m.turnCount + 2;
    m.cpu.forceRandomCall = RandomCallThisTurn;
}

// The freeze is over at its end turn; the CPU's random call was for one turn only.
void EndFreeze() {
    MatchState& m = g_match;
    if (m.turnCount == m.freezeEndTurn) m.boardFrozen = BoardThawed;
    m.cpu.forceRandomCall = RandomCallOver;
}

int HighDigit() { return std::rand() % 5 + 5; }

// Velka: a new number of three digits from 5 to 9, and 0 to 4 sealed on the pad.
// The board fades the rows answered so far: they were answered for the old number.
void SwapToHighDigits() {
    MatchState& m = g_match;
    m.oldNumberRows = m.playerCallLog.count;
    for (int d = 0; d < 10; ++d) m.digitRuledOut[d] = d <= 4 ? 1 : 0;
    int* s = m.cpuSecret;
    s[0] = HighDigit();
    do s[1] = HighDigit();
    while (s[1] == s[0]);
    do s[2] = HighDigit();
    while (s[2] == s[0] || s[2] == s[1]);
}

// Tomine: the CPU calls once more at once. The board pairs this call with
// the regular one that follows it.
void ExtraCpuCall() {
    MatchState& m = g_match;
    m.extraCallRow = m.cpuCallLog.count + 1;
    ChooseCpuCall();
    if (m.matchOutcome == OutcomePlayerWon) return;
    if (ResolveCpuCall(LayoutStory) == 1) {
        m.matchOutcome = OutcomeCpuWon;
    } else if (m.turnCount > StoryTurnLimit) {
        m.matchOutcome = OutcomeDraw;
    }
}

// Wenna: the match is lost at the end of the player's part of the third turn from now.
void ArmDeadline() { g_match.maskDeadlineTurn = g_match.turnCount + 3; }

// The deadline takes the match in its own turn, before the CPU calls.
void CheckDeadline() {
    if (g_match.turnCount == g_match.maskDeadlineTurn) g_match.matchOutcome = OutcomeCpuWon;
}

}  // namespace

// What each command just did, on its picture: the pictures name the command, not its effect.
const char* const FreezeCaption = N_("記録ボードが凍りついた！　次の2ターン、記録が見えない！");
const char* const HighDigitsCaption = N_("相手のナンバーが、5〜9だけの新しいナンバーに入れ替わった！");
const char* const ExtraCallCaption = N_("アンコール！　このターン、相手は2回続けてコールしてくる！");
const char* const DeadlineCaption = N_("次の2ターンで当てられなければ、あなたの負け！");
const char* const DeadlineLossLine = N_("マスカレードの期限までに当てられませんでした。");
const char* const DeadlineLateHitLine = N_("ナンバーは当たりましたが、もう期限切れでした。");

// clang-format off
const OpponentCommand FreezeCommand = {.cutIn = &g_assets.pelliCut, .commandImage = &g_assets.pelliCommand,
                                       .change = FreezeBoard, .after = nullptr, .caption = FreezeCaption,
                                       .beforeCpuTurn = nullptr, .atTurnEnd = EndFreeze};
const OpponentCommand HighDigitsCommand = {.cutIn = &g_assets.velkaCut, .commandImage = &g_assets.velkaCommand,
                                           .change = SwapToHighDigits, .after = nullptr, .caption = HighDigitsCaption,
                                           .beforeCpuTurn = nullptr, .atTurnEnd = nullptr};
const OpponentCommand ExtraCallCommand = {.cutIn = &g_assets.tomineCut, .commandImage = &g_assets.tomineCommand,
                                          .change = nullptr, .after = ExtraCpuCall, .caption = ExtraCallCaption,
                                          .beforeCpuTurn = nullptr, .atTurnEnd = nullptr};
const OpponentCommand DeadlineCommand = {.cutIn = &g_assets.wennaCut, .commandImage = &g_assets.wennaCommand,
                                         .change = ArmDeadline, .after = nullptr, .caption = DeadlineCaption,
                                         .beforeCpuTurn = CheckDeadline, .atTurnEnd = nullptr};
// clang-format on

bool OpponentCommandFires(const StoryOpponent& opponent) {
    const MatchState& m = g_match;
    return m.playerCloseCall == CloseCallMade && m.turnCount > opponent.commandThreshold &&
           m.matchOutcome != OutcomePlayerWon;
}

void FireOpponentCommand(const StoryOpponent& opponent) {
    const OpponentCommand& c = *opponent.command;
    g_match.playerCloseCall = CloseCallSpent;
    CommandCutIn(*c.cutIn, *c.commandImage, c.change, 0, c.caption);
    if (c.after) c.after();
}
