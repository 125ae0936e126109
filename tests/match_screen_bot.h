// Test support for the match screens: a bot that plays through the real
// screens, with the scratch folder (scratch_folder.h) and its solver
// (number_solver.h).
//
// The bot runs at every poll of the scripted platform. It reads what the
// screens draw (the texts of the draw log) to know which screen is up and
// what its calls were answered, and clicks pad buttons with the mouse: a
// click is the left button down for one poll, then up at the next. With
// useKeys it presses the buttons' keys instead (digits, H, S, C, Backspace,
// 1-4 for a difficulty, Enter for the result screen), one poll each. Where
// the buttons and the texts are comes from match/screen_layout.h, as for
// the screens themselves. With usePad it plays with the gamepad alone: it
// moves the focus over the targets on show with the D-pad (a press of one
// poll for each step, towards the button it wants) and presses A there; A
// also goes on from a result screen.
//
// A run of frames it does not recognise, with no click or key in between,
// ends after unknownFrameLimit frames: the bot prints what the last of them
// showed and closes the window, so every loop of the game ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/colours.h"
#include "app/game.h"
#include "app/save_file.h"
#include "match/item_rules.h"
#include "match/match_screens.h"
#include "match/match_state.h"
#include "match/screen_layout.h"
#include "number_solver.h"
#include "scratch_folder.h"
#include "platform/script_platform.h"
#include "story/story_progress.h"

namespace matchtest {

// What the window shows, as the scripted platform follows it.
using script::Picture;
using script::SamePicture;
using script::Shows;

// ---- draw log helpers --------------------------------------------------------

std::vector<script::DrawRecord> TextsNamed(const std::string& text);
int CountImages(const std::string& path);
int CountSounds(script::SoundOp op, const std::string& path);

// ---- where to click -------------------------------------------------------------

typedef ScreenPoint Spot;

// The middle of a pad button with the pad's first row at padTop; a place
// over nothing for a code that is no button.
Spot PadButtonSpot(int button, int padTop = kPadTops[LayoutRow(LayoutVs)]);
// The middle of a difficulty button (1-4, 5 the daily number).
Spot DifficultySpot(int difficulty);

// ---- the bot ---------------------------------------------------------------------

enum class Screen { None, Difficulty, Secret, Turn };

struct Frame {
    Screen screen = Screen::None;
    int slot = 0;          // presses already shown (digits echoed)
    long long serial = 0;  // which flipped frame
};

enum class Strategy {
    Scripted,  // presses from the queue, one per pad frame
    Solve,     // calls a number consistent with every answer seen
    Stall,     // calls only numbers already known to be wrong, until winFromTurn
    Cheat,     // calls g_match.cpuSecret from winFromTurn on, a known-wrong number before
};

enum class Outcome { None, Won, Lost, Draw };

struct Bot {
    // -- configuration
    int difficulty = DifficultyNormal;
    Number secret{{0, 1, 2}};
    Strategy strategy = Strategy::Solve;
    int winFromTurn = 0;           // Stall/Cheat: the turn from which it goes for the win
    std::vector<int> itemsByTurn;  // turn t (1-based) uses itemsByTurn[t-1] if it is an item button
    std::deque<int> presses;       // Scripted
    // When set, gives the presses of the command of turn t (1-based) instead
    // of the strategy; an empty list falls back to the strategy.
    std::function<std::vector<int>(int)> planner;
    // Holds Escape instead of pressing when this says so (frame, turns answered).
    std::function<bool(const Frame&, int)> escapeWhen;
    // Called for every answer of the bot's command, with the turn number.
    std::function<void(int)> onAnswer;
    // Which layout's texts it reads; the pad may sit elsewhere (g_match.padTop).
    ScreenLayout layout = LayoutVs;
    int padTop = kPadTops[LayoutRow(LayoutVs)];
    bool useKeys = false;  // the keyboard instead of the mouse
    bool usePad = false;   // the gamepad instead of the mouse
    // Frames in a row it does not recognise, with no press between them,
    // before it gives up.
    long long unknownFrameLimit = 10000;

    // The story's layout of the same screens, with the pad where the story puts it.
    void UseStoryLayout() {
        layout = LayoutStory;
        padTop = kPadTops[LayoutRow(LayoutStory)];
    }

    // -- what it has seen
    Candidates candidates;
    Number lastCall{{-1, -1, -1}};
    std::vector<int> plan;
    int answers = 0;     // answers to the bot's commands seen (turns played)
    int cpuAnswers = 0;  // CPU calls shown
    int score = -1;
    Outcome outcome = Outcome::None;
    std::string numberLine;
    int secretPrompts = 0;
    int refusals = 0;
    bool pressedResult = false;
    int heldKey = 0;        // useKeys: the key down since the last poll
    int heldPad = -1;       // usePad: the pad's button down since the last poll
    bool padGoing = false;  // usePad: the focus is on its way to padGoal
    Spot padGoal{0, 0};
    int padSteps = 0;
    bool gaveUp = false;  // it met unknownFrameLimit frames it did not recognise

    // -- frame reading
    size_t scanned = 0;
    std::vector<script::DrawRecord> frameTexts;
    Frame pending;
    long long framesFlipped = 0;
    long long actedSerial = 0;
    long long unknownFrames = 0;  // in a row, since the last recognised frame or press

    // Forgets what it learned of the last match (the next one hides a new number).
    void NewMatch();
    void OnPoll();
    void Attach();

    // The parts of OnPoll.
    Frame Classify() const;
    void ReadEvent(const script::DrawRecord& t);
    void CountAnswer();
    std::vector<int> PlanCommand();
    void Press(Spot at);
    void PressKey(int key);
    void PressPad(int button);
    void StepTowardsGoal();
    void PressButton(int button);
    void Act(const Frame& f);
    void CountFrame(const Frame& f);
};

}  // namespace matchtest
