// What both implementations of platform.h do alike, written once: the
// presses kept for TakePress, the gamepad's focus, colours, the blend's
// opacity and the random numbers. No SDL here.
#pragma once

#include <deque>
#include <random>
#include <vector>

#include "platform/platform.h"

// ---- presses ----------------------------------------------------------------
// Each platform keeps one record of the presses for TakePress and
// DropPresses (platform.h). A press taken while it is its key's latest is
// spent: the key reads as up until its next press.
struct KeptPresses {
    std::deque<int> kept;                // their keys, oldest first, at most PressesKept
    unsigned count = 0;                  // presses reported so far, kept or not
    bool spent[KeyLeftButton + 1] = {};  // by key: its latest press was taken
};

// A press as the window system reports it. It counts; only presses of the
// keys of platform.h (Ctrl aside) and of the left button are kept.
void KeepPress(KeptPresses& presses, int key);
int TakeKeptPress(KeptPresses& presses, const int* keys, int count);     // TakePress
void DropKeptPresses(KeptPresses& presses, const int* keys, int count);  // DropPresses
bool PressSpent(const KeptPresses& presses, int key);

// ---- the gamepad -------------------------------------------------------------
// A pad's buttons, as SDL's game-controller API names them (A is the bottom
// face button). Each stands for a key of platform.h, A for the left button
// at the focus; the D-pad moves the focus.
enum GamepadButton {
    GamepadA,
    GamepadB,
    GamepadX,
    GamepadY,
    GamepadBack,
    GamepadStart,
    GamepadLeftShoulder,
    GamepadRightShoulder,
    GamepadUp,
    GamepadDown,
    GamepadLeft,
    GamepadRight,
    GamepadButtonCount,
};
enum GamepadDirection { GamepadGoNowhere = -1, GamepadGoUp, GamepadGoDown, GamepadGoLeft, GamepadGoRight };
// The key a button stands for; 0 for the D-pad's.
int PadButtonKey(int button);
// The direction of a D-pad button, GamepadGoNowhere for the others.
int PadButtonDirection(int button);

struct GamepadRect {
    int x, y, w, h;
};
bool operator==(const GamepadRect& a, const GamepadRect& b);
enum { PadTargetsKept = 64, PadRepeatAfterMs = 400, PadRepeatEveryMs = 130 };

// The focus over the frame's targets (the rectangles its screen hit-tests,
// handed over by AddPadTarget), kept by each platform alike.
struct GamepadFocus {
    std::vector<GamepadRect> drawing;  // of the frame being drawn
    bool drawnSinceShown = false;      // a draw came since the last frame was shown
    std::vector<GamepadRect> shown;    // of the frame on show
    GamepadRect focus = {0, 0, 0, 0};
    bool placed = false;      // focus holds a target shown once
    bool pointing = false;    // the pad was used since the mouse last moved: the focus is the pointer
    bool lastWasPad = false;  // the pad, not the mouse or the keys, was used last
    bool held[GamepadButtonCount] = {};
    int direction = GamepadGoNowhere;  // held, and since when; moved last when
    long long directionSince = 0, movedAt = 0;
};

// Of the targets, the one to go to from `from` in a direction: the nearest
// whose middle lies that way, a step aside counting double; -1 for none.
int NextPadTarget(const std::vector<GamepadRect>& targets, const GamepadRect& from, int direction);
void AddPadTargetTo(GamepadFocus& pad, const GamepadRect& target);
// A draw on the back screen. The first since a frame was shown, when it
// covers the screen whole, begins a new screen's frame: the targets tested
// before it (by the screen before, after its last frame) are not its.
void NotePadDraw(GamepadFocus& pad, bool coversAll);
// The frame drawn is shown: its targets become the focus's. The focus stays
// on its target, or goes to the one nearest it. True when the focus moved.
bool ShowPadFrame(GamepadFocus& pad);
// The direction held now (GamepadGoNowhere for none), at nowMs: moves the focus
// at once on a new direction, then again while it is held. True when it moved.
bool StepPadDirection(GamepadFocus& pad, int direction, long long nowMs);
// A pad button went down or up (the D-pad's move the focus: StepPadDirection).
void NotePadButton(GamepadFocus& pad, int button, bool down);
// The direction of the D-pad's button held, GamepadGoNowhere for none.
int HeldPadDirection(const GamepadFocus& pad);
// Where the pointer is while the pad points: the middle of the focus, or
// off the screen when the frame has no targets. False while the mouse points.
bool PadPointer(const GamepadFocus& pad, int* x, int* y);
// Whether a held pad button stands for the key (KeyLeftButton: A).
bool PadHoldsKey(const GamepadFocus& pad, int key);
// The mouse moved: it points again. The keys: the hints name them again.
void NoteMouseUsed(GamepadFocus& pad);
void NoteKeysUsed(GamepadFocus& pad);

// ---- drawing ----------------------------------------------------------------
// The opacity of the draws after SetBlendMode(mode, value), 0..255.
int BlendOpacity(int mode, int value);

// ---- randomness -------------------------------------------------------------
// RandomUpTo's generator: the SDL platform seeds it from the clock, the
// scripted one as its tests ask.
extern std::mt19937 g_random;
