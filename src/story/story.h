// The story tournament: a match against each opponent in turn, framed by
// scenes, and each opponent's own command.
#pragma once

#include "story/scene.h"

enum StoryMatchResult { StoryMatchWon, StoryMatchLost, StoryMatchDrawn, StoryMatchQuit };

enum { StoryPadTop = 200, StoryStartBills = 4, StoryTurnLimit = 18 };

// An opponent's command: the cut-in and command pictures, the state change
// made between them, what happens after the click (nullptr: nothing) and the
// line that tells the player what changed, under the command picture. Its
// turn hooks run in every turn of the opponent's match, fired or not: one
// before the CPU's turn, one at the turn's end (nullptr: nothing).
struct OpponentCommand {
    const int* cutIn;
    const int* commandImage;
    void (*change)();
    void (*after)();
    const char* caption;  // nullptr: none
    void (*beforeCpuTurn)();
    void (*atTurnEnd)();
};

extern const char* const FreezeCaption;
extern const char* const HighDigitsCaption;
extern const char* const ExtraCallCaption;
extern const char* const DeadlineCaption;
// The lose screen's reason when the extra match's deadline ended it: missed,
// or hit in the deadline's own turn, when no call wins any more.
extern const char* const DeadlineLossLine;
extern const char* const DeadlineLateHitLine;

extern const OpponentCommand FreezeCommand;      // Pelli
extern const OpponentCommand HighDigitsCommand;  // Velka
extern const OpponentCommand ExtraCallCommand;   // Tomine
extern const OpponentCommand DeadlineCommand;    // Wenna

// A picture and where it is drawn.
struct PlacedImage {
    const int* image;
    int x, y;
};

// A picture of an opponent's image set and its file.
struct StoryImage {
    int* handle;
    const char* path;
};

// One row per match, in the order played: everything the tournament, the
// match screens and the start screen know of the opponent.
struct StoryOpponent {
    int opponentIndex;  // 1, 2, ... in playing order; also names the image set
    const char* name;
    int difficulty;
    const int* music;
    // The small portrait: the banner as the match begins and the figure
    // behind the turn screen's table.
    PlacedImage portrait;
    const StoryImage* images;  // the opponent's image set
    int imageCount;
    int commandThreshold;
    const OpponentCommand* command;
    const Scene* intro;
    const Scene* wonScene;
    const Scene* tauntScene;
    const char* retryHint;  // the start screen's hint for starting again at this match
    int setBeforeIntro;     // image set loaded before the intro scene (0: none)
    int setOnFirstPage;     // image set loaded while the intro's first page is up
    int setOnWinResult;     // image set loaded while the won match's result is up
};

extern const StoryOpponent kStoryOpponents[];
extern const int StoryOpponentCount;
// The row of an opponentIndex; nullptr for none (VS mode's 0).
const StoryOpponent* StoryOpponentOf(int opponentIndex);

// Loads an opponent's image set (by its opponentIndex) synchronously, once
// per program run.
void LoadOpponentImageSet(int set);
// Image sets loaded in this run, by opponentIndex (index 0 unused).
extern int g_opponentAssetsLoaded[];
// Forgets them all (the catalogue is reset).
void ForgetOpponentImageSets();

// The opponent's command fires at the end of the player's part of a turn
// once the player has made a close call, past the opponent's threshold,
// unless the player has just won.
bool OpponentCommandFires(const StoryOpponent& opponent);
void FireOpponentCommand(const StoryOpponent& opponent);

// One match, from its set-up to the drawn result screen.
StoryMatchResult RunStoryMatch(const StoryOpponent& opponent);

// Asks where a story run starts after the match lostMatch (an opponentIndex) was lost:
// 0 the opening, lostMatch that match's intro, ScreenBackedOut (-1) on Escape or
// the window closed.
// Gives 0 at once for any other lostMatch.
int ChooseStoryStart(int lostMatch);
