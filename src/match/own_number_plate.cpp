// The plate that keeps the player's own number in view on the turn screens
// (the player's and the CPU's), where nothing else of those screens is drawn.
#include "app/assets.h"
#include "app/colours.h"
#include "app/language.h"
#include "match/match_screens.h"
#include "platform/platform.h"

namespace {

// Where the plate sits, indexed by ScreenLayout: VS below the answer panel,
// story between the text panel and the pad.
struct PlatePlace {
    int x, y;
};
const PlatePlace kPlatePlaces[] = {
    /* LayoutVs */ {40, 400},
    /* LayoutStory */ {24, 156},
};

enum { TextLeft = 22, TextTop = 9 };

bool IsDigit(int d) { return d >= 0 && d <= 9; }

}  // namespace

void DrawOwnNumberPlate(ScreenLayout layout) {
    const int* n = g_match.playerSecret;
    // At practice the player hides no number.
    if (g_match.difficulty == DifficultyPractice || !IsDigit(n[0]) || !IsDigit(n[1]) || !IsDigit(n[2])) return;
    const PlatePlace& at = kPlatePlaces[layout == LayoutStory ? 1 : 0];
    DrawImage(at.x, at.y, g_assets.namePlate, 1);
    DrawTextFormatAt(at.x + TextLeft, at.y + TextTop, ColorLightText, Tr("あなたの数字 %d%d%d"), n[0], n[1], n[2]);
}
