// After a lost story match, the next story run first asks where to start:
// from the opening, or from the lost match's intro. The main menu's look:
// its room, its buttons and the hint beside the button under the mouse.
#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "platform/platform.h"
#include "story/story.h"

namespace {

struct StartButton {
    int* image;
    int y;  // x 50; the hit area is 200 x 50 from the top-left, as the menu's
    int key;
};

const StartButton kStartButtons[] = {
    {&g_assets.buttonStoryFirst, 50, KeyDigit0 + 1},
    {&g_assets.buttonStoryRetry, 110, KeyDigit0 + 2},
};

enum { ButtonX = 50, HintX = 255 };

// Both are tested, so each is a target of the pad's focus.
int ButtonUnderMouse() {
    int under = -1;
    for (int i = 1; i >= 0; --i)
        if (IsMouseInRect(ButtonX, kStartButtons[i].y, 200, 50)) under = i;
    return under;
}

int ButtonOfKey() {
    for (int i = 0; i < 2; ++i)
        if (IsKeyDown(kStartButtons[i].key)) return i;
    return -1;
}

}  // namespace

int ChooseStoryStart(int lostMatch) {
    const StoryOpponent* lost = StoryOpponentOf(lostMatch);
    if (!lost) return 0;
    PlaySoundHandle(g_assets.menuMusic, PlayLooped, 1);
    int chosen = -1;
    while (PumpMessages() != -1) {
        DrawImage(0, 0, g_assets.menuBack, 0);
        DrawTextAt(40, 350, Tr("どこから始めますか？"), ColorLightText);
        DrawTextAt(40, 400, Tr("（つづきからは、負けた試合の前の場面から始まります）"), ColorLightText);
        for (const StartButton& b : kStartButtons) DrawImage(ButtonX, b.y, *b.image, 1);
        const int hover = ButtonUnderMouse();
        if (hover >= 0)
            DrawTextAt(HintX, kStartButtons[hover].y + 15,
                       hover == 0 ? Tr("オープニングから始めます") : Tr(lost->retryHint), ColorDarkText);
        FlipScreen();

        if (IsKeyDown(KeyEscape)) break;
        if ((GetMouseButtons() & MouseLeft) && hover >= 0) chosen = hover;
        if (chosen < 0) chosen = ButtonOfKey();
        if (chosen >= 0) break;
    }
    StopSound(g_assets.menuMusic);
    if (chosen < 0) return ScreenBackedOut;
    PlaySoundHandle(g_assets.choiceSound, PlayAndWait, 1);
    return chosen == 0 ? 0 : lostMatch;
}
