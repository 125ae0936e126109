#include "app/input.h"

#include "app/assets.h"
#include "match/item_rules.h"
#include "platform/platform.h"

// Every rectangle tested is one the pad's focus can go to.
int IsMouseInRect(int x, int y, int width, int height) {
    AddPadTarget(x, y, width, height);
    int mx = 0, my = 0;
    GetMousePosition(&mx, &my);
    return (x <= mx && mx <= x + width && y <= my && my <= y + height) ? 1 : 0;
}

// Keys that stand for a click somewhere: Enter for the click that pages on,
// the digits, Backspace and the items' keys for the buttons they press.
int ClickKeyHeld() {
    if (IsKeyDown(KeyReturn) || IsKeyDown(KeyBackspace)) return 1;
    int keys[16];
    const int items = ItemKeys(keys, 16);
    for (int i = 0; i < items; ++i)
        if (IsKeyDown(keys[i])) return 1;
    for (int d = 0; d < 10; ++d)
        if (IsKeyDown(KeyDigit0 + d)) return 1;
    return 0;
}

int IsClickDown() { return (GetMouseButtons() & MouseLeft) || IsKeyDown(KeyReturn) ? 1 : 0; }

// A key that stands for a click is waited out like the button, so one press
// is never read twice.
void WaitButtonRelease() {
    while (((GetMouseButtons() & MouseLeft) || ClickKeyHeld()) && PumpMessages() != -1) {}
    WaitMs(1);
}

void ScreenShown() { DropPresses(nullptr, 0); }

ScreenResult WaitClickOrEscape() {
    static const int clicks[] = {KeyLeftButton, KeyReturn};
    static const int answers[] = {KeyLeftButton, KeyReturn, KeyEscape};
    DropPresses(clicks, 2);
    for (;;) {
        int key = TakePress(answers, 3);
        if (key != -1) {
            ScreenShown();  // whatever else was typed meanwhile is not for the next screen
            return key == KeyEscape ? ScreenBackedOut : ScreenDone;
        }
        if (PumpMessages() == -1) return ScreenClosed;
    }
}

// Waits while the window is open, Escape is up and the space bar is in the
// given state; then ends the program on a closed window.
static void WaitSpaceWhile(int spaceDown) {
    while (PumpMessages() != -1 && !IsKeyDown(KeyEscape) && IsKeyDown(KeySpace) == spaceDown) {}
    if (PumpMessages() == -1) {
        EndPlatform();
        ExitProgram(1);
    }
}

PauseResult SpacePause() {
    if (IsKeyDown(KeySpace) != 1) return PauseNone;
    // Over the picture the player is looking at: the back screen still holds
    // it, as screens look for the pause before they draw their next frame.
    DrawImage(0, 0, g_assets.pauseOverlay, 1);
    FlipScreen();

    WaitSpaceWhile(1);  // the first press is released
    if (IsKeyDown(KeyEscape)) return PauseLeft;
    WaitSpaceWhile(0);  // until the second press
    if (IsKeyDown(KeyEscape)) return PauseLeft;
    WaitSpaceWhile(1);  // the second press is released
    return IsKeyDown(KeyEscape) ? PauseLeft : PauseResumed;
}

int WindowIsOpen() { return PumpMessages() != -1 ? 1 : 0; }

int FastForwardRate() { return IsKeyDown(KeyControl) ? FastForward : 1; }

// Waited in slices, so holding or releasing Ctrl changes the pace at once.
void WaitMsIfOpen(int ms) {
    if (!WindowIsOpen()) return;
    int left = ms;  // at the normal pace
    do {
        int rate = FastForwardRate();
        int slice = (left + rate - 1) / rate;
        if (slice > FastForwardSliceMs) slice = FastForwardSliceMs;
        WaitMs(slice);
        left -= slice * rate;
    } while (left > 0);
}
