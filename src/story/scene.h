// Illustrated pages of the story and the tutorial, each shown whole (or
// line by line) and held until a click.
//
// A scene is a table of pages. Every field has the value most pages use (a
// story dialogue page: the table backdrop, the text bar at x 20, light text
// from (40, 380) a line every 30 pixels), so a row names only what differs:
//
//     {.portraits = {Opponent(&g_assets.pelliNeutral), Player(&g_assets.sayaneNeutral)},
//      .speaker = "Pelli", .lines = {N_("……▼")}}
//
// Speakers and lines are drawn through Tr (app/language.h), so every text
// of a page is marked with N_ for the catalogue.
#pragma once

#include "app/assets.h"
#include "app/colours.h"
#include "app/language.h"
#include "app/screen_result.h"

// An image at a place; image nullptr (or an invalid handle) draws nothing.
struct ScenePicture {
    const int* image = nullptr;
    int x = 0, y = 0;
};

enum { NoTextBox = -1000, TextBoxY = 350 };

struct ScenePage {
    bool continues = false;  // drawn over the page before: only its lines are added
    const int* background = &g_assets.table;
    ScenePicture portraits[2] = {};
    int textBoxX = 20;              // NoTextBox: none
    const char* speaker = nullptr;  // name box and name, when present
    ScenePicture standingPicture = {};
    const char* lines[3] = {};  // 1 to 3 lines; unused entries nullptr
    int lineX = 40, lineY = 380, lineStep = 30;
    const Colour* colour = &ColorLightText;
    int lineDelayMs = 0;  // wait after each line but the last
};

struct Scene {
    const ScenePage* pages;
    int count;
};

template <int N>
constexpr Scene SceneOf(const ScenePage (&pages)[N]) {
    return Scene{pages, N};
}

// The standard places of the pictures.
constexpr ScenePicture Player(const int* image) { return {image, 10, 10}; }
constexpr ScenePicture Opponent(const int* image) { return {image, 340, 10}; }
constexpr ScenePicture ExtraOpponent(const int* image) { return {image, 280, -40}; }
constexpr ScenePicture Guide(const int* image) { return {image, 400, 10}; }
constexpr ScenePicture PlayerFigure(const int* image) { return {image, 120, 200}; }
constexpr ScenePicture OpponentFigure(const int* image) { return {image, 400, 200}; }
constexpr ScenePicture GuideFigure(const int* image) { return {image, 480, 250}; }
constexpr ScenePicture Screenshot(const int* image) { return {image, 20, 30}; }

// Number of lines a page draws.
int LineCountOf(const ScenePage& page);
// Draws one page and returns once its last line is drawn; waits only for the
// page's line delays.
void ShowScenePage(const ScenePage& page);
// Has the pictures a page draws decoded in the background, ahead of it.
void PrepareScenePage(const ScenePage& page);
// Shows each page and waits for a click. ScreenBackedOut at the first
// Escape, with the music handle stopped (pass -1 for none); ScreenDone once
// every page was clicked.
ScreenResult PlayScene(const Scene& scene, int music);
