#include "app/input.h"

#include "app/assets.h"
#include "platform/platform.h"

int IsMouseInRect(int x, int y, int width, int height) {
    int mx = 0, my = 0;
    GetMousePosition(&mx, &my);
    return (x <= mx && mx <= x + width && y <= my && my <= y + height) ? 1 : 0;
}

void WaitButtonRelease() {
    while ((GetMouseButtons() & MouseLeft) && PumpMessages() != -1) {
    }
    WaitMs(1);
}

int WaitClickOrEscape() {
    WaitButtonRelease();
    if (IsKeyDown(KeyEscape)) return -1;
    for (;;) {
        if (GetMouseButtons() & MouseLeft) return 0;
        if (PumpMessages() == -1) return 0;
        if (IsKeyDown(KeyEscape)) return -1;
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

void WaitMsIfOpen(int ms) {
    if (WindowIsOpen()) WaitMs(ms);
}
