// keldrum-scene-sheet: draws every page of every scene with the game's own
// presenter on the SDL platform and saves each as <out>/<scene>-<page>.png.
// Run from the repository root (media/ is read from the working folder).
//
//     keldrum-scene-sheet [out-dir]     (default docs/scenes)
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "app/assets.h"
#include "extras/tutorial.h"
#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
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

// The story's own image sets, loaded as the tournament loads them.
struct StoryImage {
    int* handle;
    const char* path;
};
const StoryImage StoryImages[] = {
    {&g_assets.pelliCut, "media/Pellicut.png"},
    {&g_assets.pelliSmall, "media/pelli_u2.png"},
    {&g_assets.pelliNeutral, "media/pelli(普).png"},
    {&g_assets.pelliSmile, "media/pelli(笑).png"},
    {&g_assets.pelliCry, "media/pelli(泣).png"},
    {&g_assets.pelliCommand, "media/touhu_s.png"},
    {&g_assets.ice, "media/koori.png"},
    {&g_assets.velkaNeutral, "media/velka(普).png"},
    {&g_assets.velkaSmile, "media/velka(笑).png"},
    {&g_assets.velkaExasperated, "media/velka(や).png"},
    {&g_assets.velkaSmall, "media/velka_u.png"},
    {&g_assets.velkaCut, "media/Velkacut.png"},
    {&g_assets.velkaCommand, "media/koihu_s.png"},
    {&g_assets.velkaFigure, "media/Velka.png"},
    {&g_assets.tomineCut, "media/Tominecut.png"},
    {&g_assets.tomineCommand, "media/tominenosekai_s.png"},
    {&g_assets.wennaNeutral, "media/wenna(普).png"},
    {&g_assets.wennaSmile, "media/wenna(笑).png"},
    {&g_assets.wennaDefeated, "media/wenna(敗).png"},
    {&g_assets.wennaSmall, "media/wenna_u.png"},
    {&g_assets.wennaCut, "media/Wennacut.png"},
    {&g_assets.wennaCommand, "media/kamen_s.png"},
    {&g_assets.wennaFigure, "media/Wenna.png"},
};

void LoadCatalogue() {
    ResetAssets();
    SetAsyncLoading(1);
    RequestStartupBatch();
    SetAsyncLoading(0);
    RunLoadingScreen(&g_startupBatch, -1);
    RequestMenuBatch();
    RunLoadingScreen(&g_menuBatch, -1);
    LoadMainBatch();
    SetAsyncLoading(0);
    for (const StoryImage& image : StoryImages) *image.handle = LoadImageFile(image.path);
    for (int i = 0; i < 6; ++i) g_assets.tutorialShots[i] = LoadImageFile(TutorialShotFiles[i]);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "docs/scenes";
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SetWindowedMode(1);
    if (StartPlatform() == -1) {
        std::fprintf(stderr, "keldrum-scene-sheet: the platform did not start\n");
        return 1;
    }
    SetWindowTitle("Keldrum scenes");
    SetDrawTarget(FrontScreen);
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
