// The number pad: ten digit buttons and the command buttons below them.
#include "app/assets.h"
#include "app/input.h"
#include "match/item_rules.h"
#include "match/match_screens.h"
#include "match/screen_layout.h"
#include "platform/platform.h"

namespace {

// Which pad modes offer a button.
enum Presence {
    InEveryMode,   // the digits
    InFirstPress,  // the items and the special command, while their rule offers them
    InNextPress,   // cancel
};

// Its place is in kPadButtonPlaces (match/screen_layout.h).
struct PadButton {
    int code;
    const int* image;
    Presence presence;
};

// In drawing order; active buttons never overlap, so hit-testing may walk the
// same order.
const PadButton kPadButtons[] = {
    {1, &g_assets.digits[1], InEveryMode},
    {2, &g_assets.digits[2], InEveryMode},
    {3, &g_assets.digits[3], InEveryMode},
    {4, &g_assets.digits[4], InEveryMode},
    {5, &g_assets.digits[5], InEveryMode},
    {6, &g_assets.digits[6], InEveryMode},
    {7, &g_assets.digits[7], InEveryMode},
    {8, &g_assets.digits[8], InEveryMode},
    {9, &g_assets.digits[9], InEveryMode},
    {0, &g_assets.digits[0], InEveryMode},
    {ButtonSlash, &g_assets.buttonSlash, InFirstPress},
    {ButtonHighLow, &g_assets.buttonHighLow, InFirstPress},
    {ButtonSpecial, &g_assets.buttonSpecial, InFirstPress},
    {ButtonCancel, &g_assets.buttonCancel, InNextPress},
};

bool IsActive(const PadButton& b, int mode) {
    switch (b.presence) {
        case InEveryMode: return true;
        case InFirstPress: {
            const ItemRule* item = ItemOfButton(b.code);
            return mode == PadFirstPress && (!item || !item->offered || item->offered());
        }
        case InNextPress: return mode == PadNextPress;
    }
    return false;
}

// The key that presses a button as a click does.
int KeyOf(const PadButton& b) {
    if (IsDigit(b.code)) return KeyDigit0 + b.code;
    if (b.code == ButtonCancel) return KeyBackspace;
    const ItemRule* item = ItemOfButton(b.code);
    return item ? item->key : -1;
}

ScreenRect RectOf(const PadButton& b) { return PadButtonRect(b.code, g_match.padTop); }

bool MouseOver(const PadButton& b) {
    const ScreenRect r = RectOf(b);
    return IsMouseInRect(r.x, r.y, r.width, r.height) == 1;
}

bool IsDigitButton(const PadButton& b) { return IsDigit(b.code); }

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
        const ScreenRect r = RectOf(b);
        SetBlendMode(BlendAlpha, MouseOver(b) ? 255 : 128);
        DrawImage(r.x, r.y, *b.image, 1);
    }
    SetBlendMode(BlendAlpha, 255);
    for (const PadButton& b : kPadButtons) {
        if (IsDigitButton(b) && g_match.digitRuledOut[b.code] == 1)
            DrawImage(RectOf(b).x, RectOf(b).y, g_assets.seal, 1);
    }
}

int HitTestNumberPad(int mode) {
    if (GetMouseButtons() & MouseLeft) {
        int hit = ButtonUnderMouse(mode);
        if (hit != ButtonNone) return hit;
    }
    for (const PadButton& b : kPadButtons) {
        if (IsActive(b, mode) && IsKeyDown(KeyOf(b))) return b.code;
    }
    return ButtonNone;
}

int TakePadPress(int mode) {
    // Every key of a pad button and the click: a key of a button the mode
    // does not offer is taken too, as a press of nothing, so it never acts later.
    int presses[sizeof kPadButtons / sizeof kPadButtons[0] + 1];
    int count = 0;
    presses[count++] = KeyLeftButton;
    for (const PadButton& b : kPadButtons) presses[count++] = KeyOf(b);
    int key = TakePress(presses, count);
    if (key == -1) return ButtonNone;
    if (key == KeyLeftButton) return ButtonUnderMouse(mode);
    for (const PadButton& b : kPadButtons) {
        if (KeyOf(b) == key && IsActive(b, mode)) return b.code;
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
