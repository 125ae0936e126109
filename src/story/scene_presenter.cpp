#include "story/scene.h"

#include "app/input.h"
#include "app/language.h"
#include "platform/platform.h"

namespace {

void DrawPicture(const ScenePicture& p) {
    if (p.image) DrawImage(p.x, p.y, *p.image, 1);
}

}  // namespace

int LineCountOf(const ScenePage& page) {
    int n = 0;
    while (n < 3 && page.lines[n]) ++n;
    return n;
}

void ShowScenePage(const ScenePage& page) {
    ScreenShown();
    // Pages are drawn whole, whatever opacity the last screen left in force.
    SetBlendMode(BlendAlpha, 255);
    if (!page.continues) {
        ClearScreen();
        if (page.background) DrawImage(0, 0, *page.background, 0);
    }
    for (const ScenePicture& p : page.portraits) DrawPicture(p);
    if (!page.continues && page.textBoxX != NoTextBox) DrawImage(page.textBoxX, TextBoxY, g_assets.textBar, 1);
    if (page.speaker) DrawImage(40, 310, g_assets.namePlate, 1);
    DrawPicture(page.standingPicture);
    const Colour colour = *page.colour;
    if (page.speaker) DrawTextAt(60, 320, Tr(page.speaker), colour);
    const int count = LineCountOf(page);
    for (int i = 0; i < count; ++i) {
        DrawTextAt(page.lineX, page.lineY + page.lineStep * i, Tr(page.lines[i]), colour);
        if (i + 1 < count && page.lineDelayMs > 0) WaitMsIfOpen(page.lineDelayMs);
    }
}

ScreenResult PlayScene(const Scene& scene, int music) {
    for (int i = 0; i < scene.count; ++i) {
        ShowScenePage(scene.pages[i]);
        if (WaitClickOrEscape() == ScreenBackedOut) {
            StopSound(music);
            return ScreenBackedOut;
        }
    }
    return ScreenDone;
}
