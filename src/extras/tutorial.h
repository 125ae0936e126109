// The tutorial: Tomine explains the rules and the match screens in 24 pages.
#pragma once

#include "story/scene.h"

// The tutorial's pages, in order (for the tests and the page sheet).
extern const Scene TutorialScene;

// The files of g_assets.tutorialShots, in the same order.
extern const char* const TutorialShotFiles[6];
