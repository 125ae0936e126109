// The player's half of a turn: reading a command from the number pad and
// answering it. Also the command cut-in, which the story reuses.
#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "match/item_rules.h"
#include "match/match_screens.h"
#include "match/screen_layout.h"
#include "platform/platform.h"
#include "story/story.h"

namespace {

void DrawVsTurnBackdrop() {
    // The backdrop is a picture of its own, shared with the narration and
    // the loading screens: the tray under the pad, the history board's frame
    // and the panel under the call line and the answers are laid over it.
    DrawVsPadBackdrop();
    DrawImage(388, 20, g_assets.boardFrame, 1);
    DrawImage(26, 192, g_assets.answerPanel, 1);
}

// Colours, backgrounds and texts of the turn screen, indexed by ScreenLayout;
// where the texts go is in kTurnTextPlaces (match/screen_layout.h).
struct TurnLayout {
    void (*drawBackdrop)();
    const Colour* colour;
    const TurnTextPlaces& places;
    const char* refusal[2];  // nullptr: no such line
    const char* budgetFormat;
    int budgetPerBill;  // VS shows coins, five to a bill
    // The slot under the digits entered, drawn only once there are some: on
    // the first press the half-transparent HIGH&LOW button covers its place.
    const int* entrySlot;  // nullptr: the backdrop has its own
    ScreenPoint entrySlotAt;
};

const TurnLayout kTurnLayouts[] = {
    /* LayoutVs */ {
        .drawBackdrop = DrawVsTurnBackdrop,
        .colour = &ColorLightText,
        .places = kTurnTextPlaces[LayoutRow(LayoutVs)],
        .refusal = {N_("同じ数を２つ以上入れるのはやめましょう"), nullptr},
        .budgetFormat = N_(" 残りコイン %d枚"),
        .budgetPerBill = 5,
        .entrySlot = &g_assets.entrySlot,
        .entrySlotAt = {91, 194},
    },
    /* LayoutStory */
    {
        .drawBackdrop = DrawStoryTurnBackdrop,
        .colour = &ColorDarkText,
        .places = kTurnTextPlaces[LayoutRow(LayoutStory)],
        .refusal = {N_("同じ数を複数入れる"), N_("のはやめましょう")},
        .budgetFormat = N_(" 残り札 %d枚"),
        .budgetPerBill = 1,
        .entrySlot = nullptr,
        .entrySlotAt = {0, 0},
    },
};

const TurnLayout& LayoutOf(ScreenLayout layout) { return kTurnLayouts[LayoutRow(layout)]; }

// Escape held, or the pause left with Escape.
bool PlayerAbandons() { return IsKeyDown(KeyEscape) || SpacePause() == PauseLeft; }

// The backdrop of every frame of the turn, with the player's own number.
void DrawTurnBackdrop(const TurnLayout& at, ScreenLayout layout) {
    at.drawBackdrop();
    DrawOwnNumberPlate(layout);
    DrawDeadlinePlate(layout);
}

void DrawCallSoFar(const TurnLayout& at, int count) {
    if (count > 0 && at.entrySlot) DrawImage(at.entrySlotAt.x, at.entrySlotAt.y, *at.entrySlot, 1);
    DrawEnteredDigits(at.places.digits.x, at.places.digits.y, *at.colour, g_match.currentCall, count);
}

enum { PressAbandoned = ScreenMatchLeft };

// One press of the command: frames on the back screen until a pad button is
// pressed. Gives the button, ButtonNone once the window is closed, or
// PressAbandoned.
int ReadPress(ScreenLayout layout, int slot, int padMode) {
    const TurnLayout& at = LayoutOf(layout);
    do {
        if (PlayerAbandons()) return PressAbandoned;
        ClearScreen();
        DrawTurnBackdrop(at, layout);
        DrawHistoryBoard(layout);
        DrawNumberPad(padMode);
        DrawCallSoFar(at, slot);
        DrawDeadlineNotice(layout);
        int hit = TakePadPress(padMode);
        g_match.currentCall[slot] = hit;
        if (hit != ButtonNone) return hit;
        FlipScreen();
    } while (WindowIsOpen());
    return ButtonNone;
}

bool IsCompleteCall(const int c[3]) {
    return IsDigit(c[0]) && IsDigit(c[1]) && IsDigit(c[2]) && c[0] != c[1] && c[0] != c[2] && c[1] != c[2];
}

void ShowRefusal(const TurnLayout& at, ScreenLayout layout) {
    ClearScreen();
    DrawTurnBackdrop(at, layout);
    DrawCallSoFar(at, 3);
    for (int i = 0; i < 2; ++i)
        if (at.refusal[i]) DrawTextAt(at.places.refusal[i].x, at.places.refusal[i].y, Tr(at.refusal[i]), *at.colour);
    FlipScreen();
    WaitMsIfOpen(1500);
    StartPadScreen();
}

// A light line with a dark rim, readable over any picture (the command
// pictures lie over the whole table).
void DrawCaption(int x, int y, const char* text) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) DrawTextAt(x + dx, y + dy, text, ColorDarkText);
    DrawTextAt(x, y, text, ColorLightText);
}

}  // namespace

void DrawStoryTurnBackdrop() {
    DrawImage(0, 0, g_assets.table, 0);
    if (const StoryOpponent* who = StoryOpponentOf(g_match.opponentIndex))
        DrawImage(who->portrait.x, who->portrait.y, *who->portrait.image, 1);
    DrawImage(15, 60, g_assets.storyPanel, 1);
}

int ReadPlayerTurn(ScreenLayout layout) {
    const TurnLayout& at = LayoutOf(layout);
    int* call = g_match.currentCall;
    // Presses count once each, on the frame after they are made: a button
    // or key still held from the last press is not read again, and the next
    // digit needs no wait for its release. Clicks made before the turn was
    // shown are not for it.
    StartPadScreen();
    for (;;) {
        if (PlayerAbandons()) return ScreenMatchLeft;

        int first = ReadPress(layout, 0, PadFirstPress);
        if (first == PressAbandoned) return ScreenMatchLeft;
        if (first == ButtonNone) return CommandCall;       // window closed, nothing logged
        if (const ItemRule* item = ItemOfButton(first)) {  // a single press
            AppendCallLog();
            return item->command;  // answered over the frame of its press
        }

        int second = ReadPress(layout, 1, PadNextPress);
        if (second == PressAbandoned) return ScreenMatchLeft;
        if (second == ButtonNone) return CommandCall;
        int third = ButtonNone;
        if (second != ButtonCancel) {
            third = ReadPress(layout, 2, PadNextPress);
            if (third == PressAbandoned) return ScreenMatchLeft;
            if (third == ButtonNone) return CommandCall;
        }

        if (second == ButtonCancel || third == ButtonCancel) {
            // read again from the first press
        } else if (!IsCompleteCall(call)) {
            ShowRefusal(at, layout);
        } else {
            ClearScreen();
            DrawTurnBackdrop(at, layout);
            DrawTextFormatAt(at.places.callLine.x, at.places.callLine.y, *at.colour, "call %d%d%d", call[0], call[1],
                             call[2]);
            WaitMsIfOpen(200);
            AppendCallLog();
            FlipScreen();
            return CommandCall;
        }
        if (!WindowIsOpen()) return CommandCall;
    }
}

int ResolvePlayerCommand(ScreenLayout layout) {
    const TurnLayout& at = LayoutOf(layout);
    const Colour colour = *at.colour;
    int won = 0;
    switch (g_match.commandKind) {
        case CommandCall: {
            // A call cut short by the window closing is neither logged nor answered.
            if (!IsCompleteCall(g_match.currentCall)) break;
            Judgement j = JudgeCall(g_match.currentCall, g_match.cpuSecret);
            StoreResult(&g_match.playerCallLog, j);
            won = j.eat == 3;
            WaitMsIfOpen(1);
            DrawTextFormatAt(at.places.answer.x, at.places.answer.y, colour, "%dEAT-%dBITE", j.eat, j.bite);
            ApplyCloseCall(&g_match.playerCloseCall, j);
            break;
        }
        default:
            if (const ItemRule* item = ItemOfCommand(g_match.commandKind)) {
                item->answer(layout);
                PayItemCost(item->cost);
            }
            break;
    }
    DrawTextFormatAt(at.places.budget.x, at.places.budget.y, colour, Tr(at.budgetFormat),
                     g_match.bills * at.budgetPerBill);
    FlipScreen();
    WaitMsIfOpen(1000);
    return won;
}

void ShowHighLowAnswer(ScreenLayout layout) {
    const TurnLayout& at = LayoutOf(layout);
    for (int p = 0; p < 3; ++p) {
        WaitMsIfOpen(1);
        DrawTextAt(at.places.highLowX[p], at.places.highLowY, g_match.hlLetters[p] == 'H' ? "HIGH" : "LOW", *at.colour);
    }
}

void ShowSlashAnswer(ScreenLayout layout) {
    const TurnLayout& at = LayoutOf(layout);
    WaitMsIfOpen(1);
    DrawTextFormatAt(at.places.slash.x, at.places.slash.y, *at.colour, Tr("\nスラッシュナンバーは%d"),
                     g_match.slashValue);
}

void ShowSpecialCommand(ScreenLayout layout) {
    CommandCutIn(g_assets.sayaneCut, g_assets.sayaneCommand, nullptr, 100, nullptr);
    // The bills go on the turn screen, not over the cut-in.
    DrawTurnBackdrop(LayoutOf(layout), layout);
    DrawHistoryBoard(layout);
}

void CommandCutIn(int cutInImage, int commandImage, void (*change)(), int pauseMs, const char* caption) {
    ScreenShown();
    DrawImage(0, 0, g_assets.table, 0);
    DrawImage(0, 0, cutInImage, 1);
    FlipScreen();
    PlaySoundHandle(g_assets.commandSound, PlayAndWait, 1);
    if (pauseMs > 0) WaitMsIfOpen(pauseMs);
    if (change) change();
    DrawImage(0, 0, commandImage, 1);
    if (caption) DrawCaption(40, 450, Tr(caption));
    FlipScreen();
    WaitClickOrEscape();
}
