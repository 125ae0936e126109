// Where things sit on the match screens: the number pad's buttons, the
// difficulty buttons, the history board and the texts of the turn, the
// secret entry and the CPU's turn in both layouts. The screens draw and
// hit-test from here; the tests' bot, the monkey test and the screenshot
// tools click and read from here too, so a button or a line that moves
// moves for all of them at once.
//
// Places that differ by ScreenLayout are small tables indexed by the layout
// (see LayoutRow).
#pragma once

#include "match/match_state.h"

struct ScreenPoint {
    int x, y;
};

struct ScreenRect {
    int x, y, width, height;
};

constexpr ScreenPoint CentreOf(ScreenRect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The row of a table indexed by ScreenLayout (anything but the story's
// layout reads the VS row).
constexpr int LayoutRow(ScreenLayout layout) { return layout == LayoutStory ? 1 : 0; }

// ---- the number pad -----------------------------------------------------------

// The y of the pad's first row, by layout: VS at the top of the tray, the
// story below its text panel. The modes put it in g_match.padTop.
inline constexpr int kPadTops[] = {
    /* LayoutVs */ 10,
    /* LayoutStory */ 200,
};

// Every button of the pad, with its place below the pad's top (rect.y is
// counted from padTop): digits 1-5 on the first row, 6-9 and 0 on the
// second, the commands below them. The special command and cancel share a
// place; the pad never offers both at once.
struct PadButtonPlace {
    int button;  // a digit 0-9 or ButtonHighLow, ButtonSlash, ButtonSpecial, ButtonCancel
    ScreenRect rect;
};

enum { PadDigitWidth = 55, PadDigitHeight = 80, PadDigitStep = 65, PadRowStep = 90, PadLeft = 50 };

inline constexpr PadButtonPlace kPadButtonPlaces[] = {
    {.button = 1, .rect = {PadLeft + 0 * PadDigitStep, 0, PadDigitWidth, PadDigitHeight}},
    {.button = 2, .rect = {PadLeft + 1 * PadDigitStep, 0, PadDigitWidth, PadDigitHeight}},
    {.button = 3, .rect = {PadLeft + 2 * PadDigitStep, 0, PadDigitWidth, PadDigitHeight}},
    {.button = 4, .rect = {PadLeft + 3 * PadDigitStep, 0, PadDigitWidth, PadDigitHeight}},
    {.button = 5, .rect = {PadLeft + 4 * PadDigitStep, 0, PadDigitWidth, PadDigitHeight}},
    {.button = 6, .rect = {PadLeft + 0 * PadDigitStep, PadRowStep, PadDigitWidth, PadDigitHeight}},
    {.button = 7, .rect = {PadLeft + 1 * PadDigitStep, PadRowStep, PadDigitWidth, PadDigitHeight}},
    {.button = 8, .rect = {PadLeft + 2 * PadDigitStep, PadRowStep, PadDigitWidth, PadDigitHeight}},
    {.button = 9, .rect = {PadLeft + 3 * PadDigitStep, PadRowStep, PadDigitWidth, PadDigitHeight}},
    {.button = 0, .rect = {PadLeft + 4 * PadDigitStep, PadRowStep, PadDigitWidth, PadDigitHeight}},
    {.button = ButtonHighLow, .rect = {50, 180, 100, 70}},
    {.button = ButtonSlash, .rect = {160, 180, 100, 70}},
    {.button = ButtonSpecial, .rect = {270, 180, 90, 70}},
    {.button = ButtonCancel, .rect = {270, 180, 100, 70}},
};

// A pad button's rectangle on the screen with the pad's first row at padTop;
// an empty rectangle at (0, 0) for a code that is no button.
constexpr ScreenRect PadButtonRect(int button, int padTop) {
    for (const PadButtonPlace& p : kPadButtonPlaces)
        if (p.button == button) return {p.rect.x, padTop + p.rect.y, p.rect.width, p.rect.height};
    return {0, 0, 0, 0};
}

// ---- the difficulty screen ----------------------------------------------------------

// The buttons one under the other, rows 1 to 5: practice, Easy, Normal,
// Hard (each row is its difficulty's value), and the daily number's entry.
constexpr ScreenRect DifficultyButtonRect(int row) { return {210, 50 + 60 * (row - 1), 200, 50}; }

// ---- the history board ----------------------------------------------------------------

// The board's backing (or the ice over it) at the top right; each column
// has its heading, then one row per call.
inline constexpr ScreenPoint kBoardOrigin = {380, 10};
enum { BoardPlayerColumnX = 400, BoardCpuColumnX = 480, BoardHeadingY = 30, BoardFirstRowY = 50, BoardRowStep = 20 };

// ---- texts of the player's turn --------------------------------------------------------

struct TurnTextPlaces {
    ScreenPoint digits;      // the digits entered so far, and a refused call
    ScreenPoint callLine;    // "call %d%d%d"
    ScreenPoint refusal[2];  // the refusal's one or two lines
    ScreenPoint answer;      // "%dEAT-%dBITE"
    int highLowX[3];         // HIGH&LOW's answer, one word per position
    int highLowY;
    ScreenPoint slash;   // the slash number (its text starts with a line feed)
    ScreenPoint budget;  // the coins or bills left
};

inline constexpr TurnTextPlaces kTurnTextPlaces[] = {
    /* LayoutVs */ {
        .digits = {100, 200},
        .callLine = {40, 270},
        .refusal = {{40, 300}, {0, 0}},
        .answer = {100, 300},
        .highLowX = {100, 150, 200},
        .highLowY = 300,
        .slash = {100, 300},
        .budget = {100, 320},
    },
    /* LayoutStory */
    {
        // Every line starts 17 pixels inside the panel (x 15), past its frame;
        // the slash text's leading line feed and the bills' leading space are
        // each half a character wide.
        .digits = {100, 80},
        .callLine = {100, 70},
        .refusal = {{32, 100}, {32, 120}},
        .answer = {32, 100},
        .highLowX = {32, 82, 132},
        .highLowY = 100,
        .slash = {24, 100},
        .budget = {24, 120},
    },
};

// ---- texts of the secret entry ------------------------------------------------------------

struct SecretTextPlaces {
    ScreenPoint prompt;
    ScreenPoint digits;  // the digits entered so far
    ScreenPoint refusal;
    ScreenPoint confirmation;  // the number as set
    ScreenPoint followUp;
};

inline constexpr SecretTextPlaces kSecretTextPlaces[] = {
    /* LayoutVs */ {
        .prompt = {40, 220},
        .digits = {100, 200},
        .refusal = {40, 240},
        .confirmation = {40, 200},
        .followUp = {40, 240},
    },
    /* LayoutStory */
    {
        .prompt = {40, 120},
        .digits = {100, 100},
        .refusal = {40, 200},
        .confirmation = {40, 100},
        .followUp = {40, 200},
    },
};

// ---- texts of the CPU's turn --------------------------------------------------------------------

struct CpuTurnTextPlaces {
    ScreenPoint call;    // "相手のコール %d%d%d"
    ScreenPoint answer;  // "%dEAT-%dBITE"
};

inline constexpr CpuTurnTextPlaces kCpuTurnTextPlaces[] = {
    /* LayoutVs */ {.call = {40, 270}, .answer = {100, 300}},
    /* LayoutStory */ {.call = {40, 70}, .answer = {100, 100}},
};

// The plate with the player's own number: VS below the answer panel, the
// story between the text panel and the pad.
inline constexpr ScreenPoint kOwnNumberPlates[] = {
    /* LayoutVs */ {40, 400},
    /* LayoutStory */ {24, 156},
};
