// Every line of every scene page fits the text bar, every speaker's name fits
// its name box, and no text is drawn over a standing picture, measured with
// the game's real default font and the real pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "app/assets.h"
#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "extras/tutorial.h"
#include "story/story_scenes.h"

namespace {

// Lines start 20 pixels inside the 600-pixel bar and keep the same margin
// on the right; names start 20 pixels inside the 172-pixel name box.
constexpr int LineWidthLimit = 560;
constexpr int SpeakerWidthLimit = 172 - 2 * 20;

// The scene lists whose texts are checked; another list is one more row, and a
// single scene a list of one.
struct SceneList {
    const NamedScene* scenes;
    int count;
};
const NamedScene TutorialScenes[] = {{"Tutorial", &TutorialScene}};
const SceneList CheckedScenes[] = {
    {kStoryScenes, static_cast<int>(std::size(kStoryScenes))},
    {TutorialScenes, 1},
};

// The pictures the checks draw (the story loads some of them itself).
struct Figure {
    int* handle;
    const char* path;
};
const Figure Figures[] = {
    {&g_assets.sayaneFigure, "media/Sayane.png"}, {&g_assets.pelliFigure, "media/Pelli.png"},
    {&g_assets.velkaFigure, "media/Velka.png"},   {&g_assets.tomineFigure, "media/Tomine.png"},
    {&g_assets.wennaFigure, "media/Wenna.png"},
};

class SceneTextFit : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SetWindowedMode(1);
        ASSERT_EQ(StartPlatform(), 0);
        SetDrawTarget(FrontScreen);
    }
    void TearDown() override { EndPlatform(); }
};

// Calls check(where, text, x, y) for every speaker name and line of every page.
template <typename Check>
void ForEachText(Check check) {
    for (const SceneList& list : CheckedScenes) {
        for (int s = 0; s < list.count; ++s) {
            const NamedScene& named = list.scenes[s];
            for (int p = 0; p < named.scene->count; ++p) {
                const ScenePage& page = named.scene->pages[p];
                const std::string where = std::string(named.name) + " page " + std::to_string(p + 1);
                if (page.speaker) check(page, where + " speaker", page.speaker, 60, 320);
                for (int i = 0; i < LineCountOf(page); ++i)
                    check(page, where + " line " + std::to_string(i + 1), page.lines[i], page.lineX,
                          page.lineY + page.lineStep * i);
            }
        }
    }
}

TEST_F(SceneTextFit, EveryLineAndSpeakerFitsItsBox) {
    int widest = 0;
    std::string widestAt;
    ForEachText([&](const ScenePage& page, const std::string& where, const char* text, int, int) {
        const int width = SdlTextWidth(text, -1);
        ASSERT_GT(width, 0) << "no default font to measure with";
        const bool speaker = text == page.speaker;
        EXPECT_LE(width, speaker ? SpeakerWidthLimit : LineWidthLimit) << where << " is " << width << " px: " << text;
        if (!speaker && width > widest) {
            widest = width;
            widestAt = where;
        }
    });
    RecordProperty("widest_line_px", widest);
    std::printf("widest line: %d px (%s)\n", widest, widestAt.c_str());
}

// Texts are drawn over everything, so a line or a name that runs across a
// standing figure becomes hard to read. Each page's figure is drawn alone on
// black and every text's area is sampled for the figure's pixels.
TEST_F(SceneTextFit, NoTextCrossesAStandingPicture) {
    ResetAssets();
    for (const Figure& figure : Figures) {
        *figure.handle = LoadImageFile(figure.path);
        ASSERT_GE(*figure.handle, 0) << figure.path;
    }
    int checkedPages = 0;
    const ScenePage* lastPage = nullptr;
    ForEachText([&](const ScenePage& page, const std::string& where, const char* text, int x, int y) {
        if (!page.standingPicture.image) return;
        if (&page != lastPage) {
            ClearScreen();
            DrawImage(page.standingPicture.x, page.standingPicture.y, *page.standingPicture.image, 1);
            lastPage = &page;
            ++checkedPages;
        }
        const int width = SdlTextWidth(text, -1);
        for (int dy = 2; dy < 16; dy += 3) {
            for (int dx = 0; dx < width; dx += 2) {
                if (SdlProbePixel(FrontScreen, x + dx, y + dy) != 0) {
                    ADD_FAILURE() << where << " runs into the standing picture at (" << x + dx << ", " << y + dy
                                  << "): " << text;
                    return;
                }
            }
        }
    });
    EXPECT_GT(checkedPages, 0);
    ResetAssets();
}

}  // namespace
