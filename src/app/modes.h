// The modes the main menu starts.
#pragma once

#include "app/screen_result.h"

ScreenResult RunTutorial();   // extras/tutorial.cpp
ScreenResult RunStoryMode();  // story/story_mode.cpp
ScreenResult RunVsMatch();    // match/vs_mode.cpp
void RunCreditsRoll();        // extras/credits.cpp
