// The screen on which the player sets the number the CPU has to find.
#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "match/match_screens.h"
#include "match/screen_layout.h"
#include "platform/platform.h"

namespace {

const char* const kPrompt = N_("あなたのナンバーを設定してください");
const char* const kRefusal = N_("同じ数字を２つ以上入力しないでください");
// Filled with the three digits in order, so a translation needs all three conversions.
const char* const kConfirmation = N_("あなたのナンバーは%d%d%dとなりました");
const char* const kFollowUp = N_("では、コマンドを入力してください");

void DrawSecretSoFar(const SecretTextPlaces& at, int count) {
    DrawEnteredDigits(at.digits.x, at.digits.y, ColorLightText, g_match.playerSecret, count);
}

// EnterPlayerSecret turns DigitAbandoned into ScreenMatchLeft and DigitWindowClosed into
// ScreenClosed.
enum DigitRead { DigitTaken, DigitAbandoned, DigitWindowClosed };

// One digit's loop: frames on the back screen until a digit button is pressed.
DigitRead ReadSecretDigit(const SecretTextPlaces& at, int slot) {
    while (WindowIsOpen()) {
        if (SpacePause() == PauseLeft || IsKeyDown(KeyEscape)) return DigitAbandoned;
        ClearScreen();
        DrawVsPadBackdrop();
        DrawNumberPad(PadDigitsOnly);
        if (slot == 0) DrawTextAt(at.prompt.x, at.prompt.y, Tr(kPrompt), ColorLightText);
        DrawSecretSoFar(at, slot);
        int hit = TakePadPress(PadDigitsOnly);
        g_match.playerSecret[slot] = hit;
        if (IsDigit(hit)) return DigitTaken;
        FlipScreen();
    }
    return DigitWindowClosed;
}

// Three digits make three pairs, so these comparisons cover every repeat: 0, 5, 0 is caught by the
// second.
bool HasRepeatedDigit(const int d[3]) { return d[0] == d[1] || d[0] == d[2] || d[1] == d[2]; }

}  // namespace

ScreenResult EnterPlayerSecret(ScreenLayout layout) {
    const SecretTextPlaces& at = kSecretTextPlaces[LayoutRow(layout)];
    // Each press counts once (see ReadPlayerTurn); clicks made before the
    // screen was shown, or while a refusal was, are not for it.
    StartPadScreen();
    for (;;) {
        for (int slot = 0; slot < 3; ++slot) {
            DigitRead read = ReadSecretDigit(at, slot);
            if (read == DigitAbandoned) return ScreenMatchLeft;
            if (read == DigitWindowClosed) return ScreenClosed;
        }
        if (!HasRepeatedDigit(g_match.playerSecret)) break;
        ClearScreen();
        DrawVsPadBackdrop();
        DrawSecretSoFar(at, 3);
        DrawTextAt(at.refusal.x, at.refusal.y, Tr(kRefusal), ColorLightText);
        FlipScreen();
        WaitMsIfOpen(1500);
        StartPadScreen();
        if (!WindowIsOpen()) return ScreenClosed;
    }
    const int* d = g_match.playerSecret;
    ClearScreen();
    DrawVsPadBackdrop();
    DrawTextFormatAt(at.confirmation.x, at.confirmation.y, ColorLightText, Tr(kConfirmation), d[0], d[1], d[2]);
    DrawTextAt(at.followUp.x, at.followUp.y, Tr(kFollowUp), ColorLightText);
    FlipScreen();
    WaitMsIfOpen(800);
    WaitButtonRelease();
    return ScreenDone;
}
