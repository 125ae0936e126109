// The modes the main menu starts.
#pragma once

int RunTutorial();     // extras/tutorial.cpp; -1 on Escape
int RunStoryMode();    // story/story_mode.cpp
int RunVsMatch();      // match/vs_mode.cpp
void RunCreditsRoll(); // extras/credits.cpp
