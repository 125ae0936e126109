#include "app/input.h"

#include "app/assets.h"
#include "platform/platform.h"

int IsMouseInRect(int x, int y, int width, int height) {
    int mx = 0, my = 0;
    GetMousePosition(&mx, &my);
    return (x <= mx && mx <= x + width && y <= my && my <= y + height) ? 1 : 0;
}

// Keys that stand for a click somewhere: Enter for the click that pages on,
// the digits and letters for the buttons they press.
static const int ClickKeys[] = {
    KeyReturn, KeyBackspace, KeyH, KeyS, KeyC,
    KeyDigit0 + 0, KeyDigit0 + 1, KeyDigit0 + 2, KeyDigit0 + 3, KeyDigit0 + 4,
    KeyDigit0 + 5, KeyDigit0 + 6, KeyDigit0 + 7, KeyDigit0 + 8, KeyDigit0 + 9,
};

int ClickKeyHeld() {
    for (int key : ClickKeys) {
        if (IsKeyDown(key)) return 1;
    }
    return 0;
}

int IsClickDown() {
    return (GetMouseButtons() & MouseLeft) || IsKeyDown(KeyReturn) ? 1 : 0;
}

// A key that stands for a click is waited out like the button, so one press
// is never read twice.
void WaitButtonRelease() {
    while (((GetMouseButtons() & MouseLeft) || ClickKeyHeld()) && PumpMessages() != -1) {
    }
    WaitMs(1);
}

void ScreenShown() {
    DropPresses(nullptr, 0);
}

int WaitClickOrEscape() {
    static const int clicks[] = {KeyLeftButton, KeyReturn};
    static const int answers[] = {KeyLeftButton, KeyReturn, KeyEscape};
    DropPresses(clicks, 2);
    for (;;) {
        int key = TakePress(answers, 3);
        if (key != -1) {
            ScreenShown();  // whatever else was typed meanwhile is not for the next screen
            return key == KeyEscape ? -1 : 0;
        }
        if (PumpMessages() == -1) return 0;
    }
}

// Waits while the window is open, Escape is up and the space bar is in the
// given state; then ends the program on a closed window.
static void WaitSpaceWhile(int spaceDown) {
    while (PumpMessages() != -1 && !IsKeyDown(KeyEscape) && IsKeyDown(KeySpace) == spaceDown) {
    }
    if (PumpMessages() == -1) {
        EndPlatform();
        ExitProgram(1);
    }
}

int SpacePause() {
    if (IsKeyDown(KeySpace) != 1) return 0;
    // Over the picture the player is looking at: neither a back screen the
    // caller has just cleared nor the blank between two screens.
    SelectShownScreen();
    DrawImage(0, 0, g_assets.pauseOverlay, 1);

    WaitSpaceWhile(1);  // the first press is released
    if (IsKeyDown(KeyEscape)) return -1;
    WaitSpaceWhile(0);  // until the second press
    if (IsKeyDown(KeyEscape)) return -1;
    WaitSpaceWhile(1);  // the second press is released
    return IsKeyDown(KeyEscape) ? -1 : 1;
}

int WindowIsOpen() {
    return PumpMessages() != -1 ? 1 : 0;
}

int FastForwardRate() {
    return IsKeyDown(KeyControl) ? FastForward : 1;
}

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
