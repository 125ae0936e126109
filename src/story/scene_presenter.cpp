/*
 * Draws story pages onto the back screen and flips them into view. PlayScene drives the rest: it
 * shows a page, hands the next one's pictures over for decoding, then waits for the player. A
 * continuing page relies on the back screen still holding the page before it, so the order of the
 * table matters.
 */
#include "story/scene.h"

#include "app/input.h"
#include "app/language.h"
#include "platform/platform.h"

namespace {

void DrawPicture(const ScenePicture& p) {
    if (p.image) DrawImage(p.x, p.y, *p.image, 1);
}

}  // namespace

void PrepareScenePage(const ScenePage& page) {
    // Six is the most a page can add: backdrop, two portraits, text bar, name plate and standing
    // picture.
    int images[6];
    int count = 0;
    // The conditions must match those in ShowScenePage, or pictures are decoded needlessly or too
    // late.
    if (!page.continues && page.background) images[count++] = *page.background;
    for (const ScenePicture& p : page.portraits)
        if (p.image) images[count++] = *p.image;
    if (!page.continues && page.textBoxX != NoTextBox) images[count++] = g_assets.textBar;
    if (page.speaker) images[count++] = g_assets.namePlate;
    if (page.standingPicture.image) images[count++] = *page.standingPicture.image;
    PrepareImages(images, count);
}

int LineCountOf(const ScenePage& page) {
    // Counting stops at the first nullptr, so a line after a gap is not drawn.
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
        // Shows the lines so far before the pause; the last line is left to the final flip. With
        // three lines there are two pauses.
        if (i + 1 < count && page.lineDelayMs > 0) {
            FlipScreen();
            WaitMsIfOpen(page.lineDelayMs);
        }
    }
    FlipScreen();
}

ScreenResult PlayScene(const Scene& scene, int music) {
    for (int i = 0; i < scene.count; ++i) {
        ShowScenePage(scene.pages[i]);
        // The next page's pictures are decoded while this one is read.
        if (i + 1 < scene.count) PrepareScenePage(scene.pages[i + 1]);
        if (WaitClickOrEscape() == ScreenBackedOut) {
            StopSound(music);
            return ScreenBackedOut;
        }
    }
    return ScreenDone;
}
