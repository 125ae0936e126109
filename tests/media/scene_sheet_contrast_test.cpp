// The page sheets in docs/scenes/ show the story's and the tutorial's pages
// as a player sees them, and every text on them reads: each speaker's name
// and each line is found on its sheet and measured against the pixels under
// it (at least 4.5:1, as the match screens' texts are).
//
// The ground under a text is the page drawn here without its texts, by the
// game's own start-up and presenter; the text's colour is read off the sheet
// where it differs most from that ground (the glyphs' solid middles).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/game.h"
#include "extras/tutorial.h"
#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "story/story.h"
#include "story/story_scenes.h"

namespace {

const std::string SourceDir = KELDRUM_SOURCE_DIR;
constexpr int Width = 640, Height = 480;
constexpr int TextHeight = 18;  // the default font's line, as drawn

struct SceneList {
    const NamedScene* scenes;
    int count;
};
const NamedScene TutorialScenes[] = {{"Tutorial", &TutorialScene}};
const SceneList SheetScenes[] = {
    {kStoryScenes, static_cast<int>(std::size(kStoryScenes))},
    {TutorialScenes, 1},
};

double Channel(int c) {
    double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(Colour c) {
    return 0.2126 * Channel((c >> 16) & 0xFF) + 0.7152 * Channel((c >> 8) & 0xFF) + 0.0722 * Channel(c & 0xFF);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

int Distance(Colour a, Colour b) {
    int most = 0;
    for (int shift : {16, 8, 0}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

class SceneSheets : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The game's start-up (colours, first batch, the save file beside
        // media/), then the rest of the catalogue as the game loads it.
        ASSERT_EQ(StartGame(), 0);
        RunLoadingScreen(&g_startupBatch, -1);
        RequestMenuBatch();
        RunLoadingScreen(&g_menuBatch, -1);
        LoadMainBatch();
        for (int set = 1; set <= StoryOpponentCount; ++set) LoadOpponentImageSet(set);
        for (int i = 0; i < 6; ++i) g_assets.tutorialShots[i] = LoadImageFile(TutorialShotFiles[i]);
    }
    void TearDown() override { EndPlatform(); }
};

// The page as drawn before its texts: the page and the pages it continues,
// each with its name box but without a name or a line.
std::vector<Colour> GroundOf(const Scene& scene, int page) {
    int first = page;
    while (first > 0 && scene.pages[first].continues) --first;
    for (int p = first; p <= page; ++p) {
        ScenePage bare = scene.pages[p];
        if (bare.speaker) bare.speaker = "";
        for (const char*& line : bare.lines) line = nullptr;
        ShowScenePage(bare);
    }
    return SdlProbeScreen(FrontScreen);
}

std::vector<Colour> SheetOf(const std::string& path) {
    int sheet = LoadImageFile(path.c_str());
    if (sheet == -1) return {};
    ClearScreen();
    DrawImage(0, 0, sheet, 0);
    FlipScreen();
    return SdlProbeScreen(FrontScreen);
}

struct Reading {
    int inkPixels = 0;
    Colour ink = 0;
    double contrast = 0;  // the text's colour against the worst pixel under it
};

Reading Measure(const std::vector<Colour>& ground, const std::vector<Colour>& sheet, const char* text, int x, int y) {
    Reading r;
    const int left = std::max(x, 0), right = std::min(x + SdlTextWidth(text, -1), Width);
    const int top = std::max(y, 0), bottom = std::min(y + TextHeight, Height);
    int strongest = 0;
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px)
            strongest = std::max(strongest, Distance(sheet[py * Width + px], ground[py * Width + px]));
    // Ink: what the text changed; its colour is the mean of the solid middles
    // of the glyphs (within a fifth of the strongest change).
    double red = 0, green = 0, blue = 0;
    int solid = 0;
    for (int py = top; py < bottom; ++py) {
        for (int px = left; px < right; ++px) {
            const Colour s = sheet[py * Width + px];
            const int d = Distance(s, ground[py * Width + px]);
            if (d > 48) ++r.inkPixels;
            if (d > 48 && d * 5 >= strongest * 4) {
                red += (s >> 16) & 0xFF;
                green += (s >> 8) & 0xFF;
                blue += s & 0xFF;
                ++solid;
            }
        }
    }
    if (solid == 0) return r;
    r.ink = MakeColor(int(red / solid + 0.5), int(green / solid + 0.5), int(blue / solid + 0.5));
    const double ink = Luminance(r.ink);
    r.contrast = 100;
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px)
            r.contrast = std::min(r.contrast, Contrast(ink, Luminance(ground[py * Width + px])));
    return r;
}

TEST_F(SceneSheets, EveryTextOnEveryPageReadsAgainstWhatLiesUnderIt) {
    int measured = 0;
    double worst = 100;
    std::string worstAt;
    for (const SceneList& list : SheetScenes) {
        for (int s = 0; s < list.count; ++s) {
            const NamedScene& named = list.scenes[s];
            for (int p = 0; p < named.scene->count; ++p) {
                const std::string name = std::string(named.name) + "-" + std::to_string(p + 1);
                const std::vector<Colour> sheet = SheetOf(SourceDir + "/docs/scenes/" + name + ".png");
                ASSERT_EQ(sheet.size(), size_t(Width * Height)) << "no sheet docs/scenes/" << name << ".png";
                const std::vector<Colour> ground = GroundOf(*named.scene, p);
                ASSERT_EQ(ground.size(), size_t(Width * Height));
                const ScenePage& page = named.scene->pages[p];
                struct Text {
                    const char* text;
                    int x, y;
                };
                std::vector<Text> texts;
                if (page.speaker) texts.push_back({page.speaker, 60, 320});
                for (int i = 0; i < LineCountOf(page); ++i)
                    texts.push_back({page.lines[i], page.lineX, page.lineY + page.lineStep * i});
                for (const Text& t : texts) {
                    const Reading r = Measure(ground, sheet, t.text, t.x, t.y);
                    const std::string where = name + " at (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")";
                    // A text missing from the sheet (drawn in the colour of
                    // its ground) leaves no ink at all.
                    EXPECT_GE(r.inkPixels, 12) << where << ": the sheet does not show " << t.text;
                    if (r.inkPixels < 12) continue;
                    EXPECT_GE(r.contrast, 4.5) << where << ": ink #" << std::hex << r.ink << std::dec << " reads "
                                               << r.contrast << ":1 on its ground: " << t.text;
                    ++measured;
                    if (r.contrast < worst) {
                        worst = r.contrast;
                        worstAt = where;
                    }
                }
            }
        }
    }
    std::printf("%d texts measured; the lowest contrast %.2f:1 (%s)\n", measured, worst, worstAt.c_str());
    EXPECT_GT(measured, 100);  // the tables were walked
}

}  // namespace
