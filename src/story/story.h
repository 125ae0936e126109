// The story tournament: four matches against four characters, framed by
// scenes, and each opponent's own command.
#pragma once

#include "story/scene.h"

enum StoryMatchResult { StoryMatchWon, StoryMatchLost, StoryMatchDrawn, StoryMatchQuit };

enum { StoryPadTop = 200, StoryStartBills = 4, StoryTurnLimit = 18 };

// An opponent's command: the cut-in and command pictures, the state change
// made between them, what happens after the click (nullptr: nothing) and the
// line that tells the player what changed, under the command picture.
struct OpponentCommand {
    const int* cutIn;
    const int* commandImage;
    void (*change)();
    void (*after)();
    const char* caption;  // nullptr: none
};

extern const char* const HighDigitsCaption;
// The lose screen's reason when the extra match's deadline ended it.
extern const char* const DeadlineLossLine;

extern const OpponentCommand FreezeCommand;      // Pelli
extern const OpponentCommand HighDigitsCommand;  // Velka
extern const OpponentCommand ExtraCallCommand;   // Tomine
extern const OpponentCommand DeadlineCommand;    // Wenna

// One row per match, in the order played.
struct StoryOpponent {
    int opponentIndex;  // 1 Pelli .. 4 Wenna; also the image set loaded for this match
    const char* name;
    int difficulty;
    const int* music;
    const int* banner;
    int bannerX, bannerY;
    int commandThreshold;
    const OpponentCommand* command;
    const Scene* intro;
    const Scene* wonScene;
    const Scene* tauntScene;
    int setBeforeIntro;     // image set loaded before the intro scene (0: none)
    int setOnFirstPage;     // image set loaded while the intro's first page is up
    int setOnWinResult;     // image set loaded while the won match's result is up
};

extern const StoryOpponent kStoryOpponents[4];

// Loads an opponent's image set (1 to 4) synchronously, once per program run.
void LoadOpponentImageSet(int set);

// The opponent's command fires at the end of the player's part of a turn
// once the player has made a close call, past the opponent's threshold,
// unless the player has just won.
bool OpponentCommandFires(const StoryOpponent& opponent);
void FireOpponentCommand(const StoryOpponent& opponent);

// One match, from its set-up to the drawn result screen.
StoryMatchResult RunStoryMatch(const StoryOpponent& opponent);

// Asks where a story run starts after the match lostMatch (1 to 4) was lost:
// 0 the opening, lostMatch that match's intro, -1 Escape or the window closed.
// Gives 0 at once for any other lostMatch.
int ChooseStoryStart(int lostMatch);
