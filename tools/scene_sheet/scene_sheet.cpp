// keldrum-scene-sheet: draws every page of every scene with the game's own
// presenter on the SDL platform and saves each as <out>/<scene>-<page>.png.
// Run from the repository root (media/ and loga.gfa are read from the
// working folder, as the game reads them from its own).
//
//     keldrum-scene-sheet [out-dir [en]]     (default docs/scenes, Japanese)
//
// With "en" the pages are drawn in English, with the English pictures.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "app/assets.h"
#include "app/data_paths.h"
#include "app/game.h"
#include "app/language.h"
#include "extras/tutorial.h"
#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "story/story.h"
#include "story/story_scenes.h"

namespace {

// The scene lists to draw; another list is one more row, and a
// single scene a list of one.
struct SceneList {
    const NamedScene* scenes;
    int count;
};
const NamedScene TutorialScenes[] = {{"Tutorial", &TutorialScene}};
const SceneList Lists[] = {
    {kStoryScenes, static_cast<int>(std::size(kStoryScenes))},
    {TutorialScenes, 1},
};

// The rest of the catalogue, as the menu, the first choice and the
// tournament load it.
void LoadCatalogue() {
    RunLoadingScreen(&g_startupBatch, -1);
    RequestMenuBatch();
    RunLoadingScreen(&g_menuBatch, -1);
    LoadMainBatch();
    SetAsyncLoading(0);
    for (int set = 1; set <= StoryOpponentCount; ++set) LoadOpponentImageSet(set);  // as the tournament loads them
    for (int i = 0; i < 6; ++i) LoadPictureInto(&g_assets.tutorialShots[i], TutorialShotFiles[i]);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "docs/scenes";
    if (argc > 2 && LanguageFromCode(argv[2]) == LanguageEnglish) {
        if (LoadTranslations(FindTranslations(CurrentPathInputs("").programDir)) != 0) {
            std::fprintf(stderr, "keldrum-scene-sheet: no English catalogue beside the program\n");
            return 1;
        }
        SetLanguage(LanguageEnglish);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The game's own start-up: window, colours, first batch, save file.
    if (StartGame() == -1) {
        std::fprintf(stderr, "keldrum-scene-sheet: the platform did not start\n");
        return 1;
    }
    LoadCatalogue();

    int saved = 0, failed = 0;
    for (const SceneList& list : Lists) {
        for (int s = 0; s < list.count; ++s) {
            const NamedScene& named = list.scenes[s];
            for (int p = 0; p < named.scene->count; ++p) {
                ShowScenePage(named.scene->pages[p]);
                const std::string path = out + "/" + named.name + "-" + std::to_string(p + 1) + ".png";
                if (SdlSaveScreen(FrontScreen, path.c_str()) == 0) {
                    ++saved;
                } else {
                    std::fprintf(stderr, "keldrum-scene-sheet: could not write %s\n", path.c_str());
                    ++failed;
                }
            }
        }
    }
    EndPlatform();
    std::printf("%d pages saved to %s\n", saved, out.c_str());
    return failed ? 1 : 0;
}
