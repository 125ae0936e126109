// The number pad: ten digit buttons and the command buttons below them.
#include "app/assets.h"
#include "app/input.h"
#include "match/match_screens.h"
#include "platform/platform.h"

namespace {

// Which pad modes offer a button.
enum Presence {
    InEveryMode,    // the digits
    InFirstPress,   // HIGH&LOW, slash
    WhenOffered,    // the special command: first press, and only once earned
    InNextPress,    // cancel
};

struct PadButton {
    int code;
    int x;
    int dy;  // below padTop
    int width;
    int height;
    const int* image;
    Presence presence;
    int key;  // the key that presses it as a click does
};

// In drawing order; active buttons never overlap, so hit-testing may walk the
// same order.
const PadButton kPadButtons[] = {
    {1, 50, 0, 55, 80, &g_assets.digits[1], InEveryMode, KeyDigit0 + 1},
    {2, 115, 0, 55, 80, &g_assets.digits[2], InEveryMode, KeyDigit0 + 2},
    {3, 180, 0, 55, 80, &g_assets.digits[3], InEveryMode, KeyDigit0 + 3},
    {4, 245, 0, 55, 80, &g_assets.digits[4], InEveryMode, KeyDigit0 + 4},
    {5, 310, 0, 55, 80, &g_assets.digits[5], InEveryMode, KeyDigit0 + 5},
    {6, 50, 90, 55, 80, &g_assets.digits[6], InEveryMode, KeyDigit0 + 6},
    {7, 115, 90, 55, 80, &g_assets.digits[7], InEveryMode, KeyDigit0 + 7},
    {8, 180, 90, 55, 80, &g_assets.digits[8], InEveryMode, KeyDigit0 + 8},
    {9, 245, 90, 55, 80, &g_assets.digits[9], InEveryMode, KeyDigit0 + 9},
    {0, 310, 90, 55, 80, &g_assets.digits[0], InEveryMode, KeyDigit0 + 0},
    {ButtonSlash, 160, 180, 100, 70, &g_assets.buttonSlash, InFirstPress, KeyS},
    {ButtonHighLow, 50, 180, 100, 70, &g_assets.buttonHighLow, InFirstPress, KeyH},
    {ButtonSpecial, 270, 180, 90, 70, &g_assets.buttonSpecial, WhenOffered, KeyC},
    {ButtonCancel, 270, 180, 100, 70, &g_assets.buttonCancel, InNextPress, KeyBackspace},
};

bool SpecialCommandOffered() {
    return g_match.cpuCloseCall == 1 && g_match.specialCommandEnabled == 1;
}

bool IsActive(const PadButton& b, int mode) {
    switch (b.presence) {
        case InEveryMode: return true;
        case InFirstPress: return mode == PadFirstPress;
        case WhenOffered: return mode == PadFirstPress && SpecialCommandOffered();
        case InNextPress: return mode == PadNextPress;
    }
    return false;
}

bool MouseOver(const PadButton& b) {
    return IsMouseInRect(b.x, g_match.padTop + b.dy, b.width, b.height) == 1;
}

bool IsDigitButton(const PadButton& b) { return b.code >= 0 && b.code <= 9; }

int ButtonUnderMouse(int mode) {
    for (const PadButton& b : kPadButtons) {
        if (IsActive(b, mode) && MouseOver(b)) return b.code;
    }
    return ButtonNone;
}

}  // namespace

void DrawNumberPad(int mode) {
    for (const PadButton& b : kPadButtons) {
        if (!IsActive(b, mode)) continue;
        SetBlendMode(BlendAlpha, MouseOver(b) ? 255 : 128);
        DrawImage(b.x, g_match.padTop + b.dy, *b.image, 1);
    }
    SetBlendMode(BlendAlpha, 255);
    for (const PadButton& b : kPadButtons) {
        if (IsDigitButton(b) && g_match.digitRuledOut[b.code] == 1)
            DrawImage(b.x, g_match.padTop + b.dy, g_assets.seal, 1);
    }
}

int HitTestNumberPad(int mode) {
    if (GetMouseButtons() & MouseLeft) {
        int hit = ButtonUnderMouse(mode);
        if (hit != ButtonNone) return hit;
    }
    for (const PadButton& b : kPadButtons) {
        if (IsActive(b, mode) && IsKeyDown(b.key)) return b.code;
    }
    return ButtonNone;
}

// Every key of a pad button and the click: a key of a button the mode does
// not offer is taken too, as a press of nothing, so it never acts later.
static const int kPadPresses[] = {
    KeyLeftButton, KeyDigit0 + 0, KeyDigit0 + 1, KeyDigit0 + 2, KeyDigit0 + 3, KeyDigit0 + 4,
    KeyDigit0 + 5, KeyDigit0 + 6, KeyDigit0 + 7, KeyDigit0 + 8, KeyDigit0 + 9,
    KeyH, KeyS, KeyC, KeyBackspace,
};

int TakePadPress(int mode) {
    int key = TakePress(kPadPresses, sizeof kPadPresses / sizeof kPadPresses[0]);
    if (key == -1) return ButtonNone;
    if (key == KeyLeftButton) return ButtonUnderMouse(mode);
    for (const PadButton& b : kPadButtons) {
        if (b.key == key && IsActive(b, mode)) return b.code;
    }
    return ButtonNone;
}

void StartPadScreen() {
    static const int click[] = {KeyLeftButton};
    DropPresses(click, 1);
}

void DrawVsPadBackdrop() {
    DrawImage(0, 0, g_assets.plainBack, 0);
    DrawImage(30, 2, g_assets.padTray, 1);
}

void DrawEnteredDigits(int x, int y, Colour colour, const int digits[3], int count) {
    static const char* const formats[] = {"%d", "%d%d", "%d%d%d"};
    if (count >= 1 && count <= 3) DrawTextFormatAt(x, y, colour, formats[count - 1], digits[0], digits[1], digits[2]);
}
