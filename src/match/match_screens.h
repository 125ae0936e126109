// The player's match screens shared by VS mode and story mode: the number
// pad, the secret-number entry, the player's turn, the call history board,
// the difficulty screen and the command cut-in.
#pragma once

#include "app/screen_result.h"
#include "match/match_state.h"
#include "platform/platform.h"

// Which buttons the number pad offers for the press being read. Any other
// value behaves as PadDigitsOnly.
enum PadMode { PadDigitsOnly = 1, PadFirstPress = 2, PadNextPress = 3 };

// Draws the pad with its hover highlight and
// the seal over every ruled-out digit. Leaves alpha blending at 255.
void DrawNumberPad(int mode);
// The button under the pressed left mouse button: a digit 0-9, ButtonHighLow,
// ButtonSlash, ButtonCancel, ButtonSpecial, or ButtonNone. Failing that, the
// first offered button whose key is down (digits, H, S, C, Backspace). Does
// not wait.
int HitTestNumberPad(int mode);
// Takes the next press meant for the pad: a key of a pad button (also one
// typed ahead while the answers and the CPU's turn were shown) or a click,
// read at the mouse's place. Gives its button, or ButtonNone when there is
// no press or it fell on no button the mode offers. Each press counts once,
// however short; one still held is not read again.
int TakePadPress(int mode);
// A pad screen is shown: clicks made before it are not for it (keys typed
// ahead are).
void StartPadScreen();

// The plain backdrop with the tray the number pad sits on, under the VS
// turn screens and the secret entry (whose pad may sit lower in the tray).
void DrawVsPadBackdrop();

// The digits entered so far (count 0 to 3), side by side, hundreds first.
void DrawEnteredDigits(int x, int y, Colour colour, const int digits[3], int count);

// The player sets playerSecret. ScreenDone when set (or ScreenClosed),
// ScreenMatchLeft when abandoned with Escape or from the pause.
ScreenResult EnterPlayerSecret(ScreenLayout layout);

// Reads one command of the player's turn and logs it. 0 a call, 1 HIGH&LOW,
// 2 slash, 3 the special command, ScreenMatchLeft abandoned. A call's own
// line is on show at the return; an item is answered over the frame of its
// press.
int ReadPlayerTurn(ScreenLayout layout);
// Answers g_match.commandKind over what the turn drew last; 1 when the call scored
// 3 EAT, else 0.
int ResolvePlayerCommand(ScreenLayout layout);

// The two-column board of both sides' calls and answers.
void DrawHistoryBoard(ScreenLayout layout);

// The plate with the player's own number, drawn over the backdrop of the
// turn screens (nothing at practice, where the player hides no number), and
// under it in a daily match the line with its day.
void DrawOwnNumberPlate(ScreenLayout layout);
// Beside it in a story match once the extra match's deadline is set: how
// many of the player's turns are left to win in.
void DrawDeadlinePlate(ScreenLayout layout);
// On the pad in the deadline's own turn: no call can win any more.
void DrawDeadlineNotice(ScreenLayout layout);

// The story's match backdrop: the table, the opponent's small portrait by
// opponentIndex and the text panel.
void DrawStoryTurnBackdrop();

// VS mode's difficulty screen. ScreenDone when a difficulty is in
// g_match.difficulty (or ScreenClosed), ScreenMatchLeft on Escape or an
// abandoned pause.
ScreenResult SelectDifficulty();
// VS mode's result screen for g_match.matchOutcome, with its tune, the CPU's
// number and the score of a win (kept and saved), held until a new click,
// Enter or Escape.
void ShowVsResult();

// The review of a match (the one just finished, or one of the records,
// named by its caption; nullptr: none), held until any press.
struct MatchReview;
struct ReviewCommand;
void DrawReviewScreen(const MatchReview& review, const char* caption);
void RunReviewScreen(const ReviewCommand* commands, int count, const char* caption);
// The review button of a result screen for that matchOutcome, where its
// picture leaves room.
void DrawReviewButton(int outcome);
// Holds a result screen (with its button drawn) until a new click, Enter,
// Escape or V; gives true when the review of the match just finished was
// asked for and has been shown: the caller draws its result again and asks
// once more. False to go on (also once the window is closed).
bool OfferReview(int outcome);

// A character's command: the table, the cut-in picture and the command
// sound, an optional pause, the state change, then the command picture with
// its caption (nullptr: none) held until a click (Escape counts as a click).
// Drawn on the current target.
void CommandCutIn(int cutInImage, int commandImage, void (*change)(), int pauseMs, const char* caption);
