/*
 * Runs the main menu until the player picks something, and leaves the pick in g_menuChoice for the
 * caller. The buttons stand in one table that the drawing, the hover hints, the clicks and the
 * number keys all go through, so a locked button is left out of all four by the same test. The
 * records entry stands apart, with its own smaller hit area and the R key. A pass of the loop
 * draws and flips first, then reads the input.
 */
#include "app/main_menu.h"

#include <cstddef>

#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "app/save_file.h"
#include "platform/platform.h"

int g_menuChoice = 0;

struct MenuButton {
    // Points at the handle instead of holding its value, so a handle set or changed after this
    // table is built is picked up at the next draw.
    int* image;
    int x, y;  // top-left; the hit area is 200 x 50 from here, both edges included
    int value;
    int needsUnlock;
    const char* hint;
    int hintX, hintY;
};

// Tops are 60 apart and a hit area is 50 high: the first covers y 50 to 100 and the next starts at
// 110, so no two overlap. The last ends at 280, clear of the records entry at 292.
static const MenuButton MenuButtons[] = {
    {&g_assets.buttonTutorial, 50, 50, MenuTutorial, 0, N_("初めての方は是非"), 255, 65},
    {&g_assets.buttonStory, 50, 110, MenuStory, 0, N_("Sorvaneの２次創作です"), 255, 125},
    {&g_assets.buttonVs, 50, 170, MenuVs, 0, N_("キャラは登場しません"), 255, 185},
    {&g_assets.buttonBonus, 50, 230, MenuBonus, 1, N_("完全におまけです"), 255, 245},
};
static const int MenuButtonCount = sizeof MenuButtons / sizeof MenuButtons[0];

// The small entry of the records screen, under the buttons (key R as well).
static const MenuButton RecordsEntry = {&g_assets.buttonRecords, 50,  292, MenuRecords, 0,
                                        N_("これまでの戦績"),    190, 301};
enum { RecordsEntryWidth = 130, RecordsEntryHeight = 34 };

static int MouseOnRecordsEntry() {
    return IsMouseInRect(RecordsEntry.x, RecordsEntry.y, RecordsEntryWidth, RecordsEntryHeight);
}

// Only the exact value 1 in the save unlocks; with any other the button stays hidden.
static int ButtonShown(const MenuButton& button) { return !button.needsUnlock || g_save.bonusUnlocked == 1; }

// The first shown button under the mouse, or null. Every shown one is
// tested, so each is a target of the pad's focus.
static const MenuButton* ButtonUnderMouse() {
    const MenuButton* under = nullptr;
    for (int i = 0; i < MenuButtonCount; ++i) {
        const MenuButton& button = MenuButtons[i];
        if (ButtonShown(button) && IsMouseInRect(button.x, button.y, 200, 50) && !under) under = &button;
    }
    return under;
}

// The first shown button whose number key (1 to 4) is down, or null.
static const MenuButton* ButtonOfKey() {
    for (int i = 0; i < MenuButtonCount; ++i) {
        const MenuButton& button = MenuButtons[i];
        // The value doubles as the digit: a button of value 2 answers to the key two codes after
        // KeyDigit0.
        if (ButtonShown(button) && IsKeyDown(KeyDigit0 + button.value)) return &button;
    }
    return nullptr;
}

void RunMainMenu() {
    if (g_menuBatchLoaded != 1) {
        RequestMenuBatch();
        g_menuBatchLoaded = 1;
    }
    WaitButtonRelease();
    // Still 0 on return when PumpMessages gave -1 before a choice was made.
    g_menuChoice = 0;

    while (PumpMessages() != -1) {
        RunLoadingScreen(&g_menuBatch, g_assets.menuBack);
        ClearScreen();
        DrawImage(0, 0, g_assets.menuBack, 0);
        DrawTextAt(40, 350, Tr("モードを選択してください"), ColorLightText);
        DrawTextAt(40, 400, Tr("（初見の方はチュートリアルを見てから、対戦のpracticeモードを"), ColorLightText);
        DrawTextAt(40, 430, Tr("一回やるのを強く推奨します"), ColorLightText);

        for (int i = 0; i < MenuButtonCount; ++i) {
            if (ButtonShown(MenuButtons[i])) DrawImage(MenuButtons[i].x, MenuButtons[i].y, *MenuButtons[i].image, 1);
        }

        DrawImage(RecordsEntry.x, RecordsEntry.y, *RecordsEntry.image, 1);
        // Light: the entry sits on the room's dark floor, under the instructions' colour.
        if (MouseOnRecordsEntry())
            DrawTextAt(RecordsEntry.hintX, RecordsEntry.hintY, Tr(RecordsEntry.hint), ColorLightText);

        const MenuButton* hover = ButtonUnderMouse();
        if (hover) {
            DrawTextAt(hover->hintX, hover->hintY, Tr(hover->hint), ColorDarkText);
            if (hover->value == MenuVs && g_save.hardHighScore > 0) {
                DrawTextFormatAt(450, 185, ColorDarkText, Tr("ハイスコア(Hard):%d"), g_save.hardHighScore);
            }
        }

        FlipScreen();

        // Escape does not return here: a click, R or a number key in the same pass overwrites it,
        // and otherwise the test at the end of the pass returns.
        if (IsKeyDown(KeyEscape)) g_menuChoice = MenuEscape;

        if (GetMouseButtons() & MouseLeft) {
            const MenuButton* clicked = ButtonUnderMouse();
            if (clicked) {
                g_menuChoice = clicked->value;
                return;
            }
            if (MouseOnRecordsEntry()) {
                g_menuChoice = MenuRecords;
                return;
            }
        }
        if (IsKeyDown(KeyR)) {
            g_menuChoice = MenuRecords;
            return;
        }
        if (const MenuButton* keyed = ButtonOfKey()) {
            g_menuChoice = keyed->value;
            return;
        }
        if (g_menuChoice != 0) return;
    }
}
