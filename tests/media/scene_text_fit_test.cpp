// Every line of every scene page fits the text bar, and every speaker's name
// fits its name box, measured with the game's real default font.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "story/story_scenes.h"

namespace {

// Lines start 20 pixels inside the 600-pixel bar and keep the same margin
// on the right; names start 20 pixels inside the 172-pixel name box.
constexpr int LineWidthLimit = 560;
constexpr int SpeakerWidthLimit = 172 - 2 * 20;

// The scene lists whose texts are checked; another list is one more row.
struct SceneList {
    const NamedScene* scenes;
    int count;
};
const SceneList CheckedScenes[] = {
    {kStoryScenes, static_cast<int>(std::size(kStoryScenes))},
};

TEST(SceneTextFit, EveryLineAndSpeakerFitsItsBox) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SetWindowedMode(1);
    ASSERT_EQ(StartPlatform(), 0);

    int widest = 0;
    std::string widestAt;
    for (const SceneList& list : CheckedScenes) {
        for (int s = 0; s < list.count; ++s) {
            const NamedScene& named = list.scenes[s];
            for (int p = 0; p < named.scene->count; ++p) {
                const ScenePage& page = named.scene->pages[p];
                const std::string where = std::string(named.name) + " page " + std::to_string(p + 1);
                if (page.speaker) {
                    const int width = SdlTextWidth(page.speaker, -1);
                    ASSERT_GT(width, 0) << "no default font to measure with";
                    EXPECT_LE(width, SpeakerWidthLimit) << where << " speaker \"" << page.speaker << "\"";
                }
                for (int i = 0; i < LineCountOf(page); ++i) {
                    const int width = SdlTextWidth(page.lines[i], -1);
                    ASSERT_GT(width, 0) << "no default font to measure with";
                    EXPECT_LE(width, LineWidthLimit)
                        << where << " line " << i + 1 << " is " << width << " px: " << page.lines[i];
                    if (width > widest) {
                        widest = width;
                        widestAt = where + " line " + std::to_string(i + 1);
                    }
                }
            }
        }
    }
    RecordProperty("widest_line_px", widest);
    std::printf("widest line: %d px (%s)\n", widest, widestAt.c_str());
    EndPlatform();
}

}  // namespace
