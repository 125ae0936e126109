// The story's fourteen scenes, in the order the tournament plays them.
#pragma once

#include "story/scene.h"

extern const Scene SceneOpening;
extern const Scene SceneRound1Intro;
extern const Scene SceneRound1Taunt;
extern const Scene SceneRound1Won;
extern const Scene SceneRound2Intro;
extern const Scene SceneRound2Taunt;
extern const Scene SceneRound2Won;
extern const Scene SceneFinalIntro;
extern const Scene SceneFinalTaunt;
extern const Scene SceneFinalWon;
extern const Scene SceneExtraIntro;
extern const Scene SceneExtraTaunt;
extern const Scene SceneExtraWon;
extern const Scene SceneEnding;

// Every scene above with its name, for the tests and the scene sheet.
struct NamedScene {
    const char* name;
    const Scene* scene;
};
extern const NamedScene kStoryScenes[14];
