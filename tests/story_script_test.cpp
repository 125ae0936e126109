// The story's scene tables: the shape every page must have, and that each
// scene is played one click per page through the real presenter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/assets.h"
#include "platform/script_platform.h"
#include "shell_fixture.h"
#include "story/story_scenes.h"

namespace {

const char* const Speakers[] = {"Sayane", "Pelli", "Velka", "Tomine", "Wenna", "司会"};
const char Marker[] = "▼";

bool EndsWithMarker(const char* line) {
    const size_t n = std::strlen(line), m = std::strlen(Marker);
    return n >= m && std::strcmp(line + n - m, Marker) == 0;
}

bool OneOf(const int* image, std::initializer_list<const int*> images) {
    for (const int* i : images)
        if (i == image) return true;
    return false;
}

bool IsSayane(const int* image) {
    return OneOf(image, {&g_assets.sayaneNeutral, &g_assets.sayaneSmile, &g_assets.sayaneCry, &g_assets.sayaneAngry,
                         &g_assets.sayaneSurprise});
}

bool IsWenna(const int* image) {
    return OneOf(image, {&g_assets.wennaNeutral, &g_assets.wennaSmile, &g_assets.wennaDefeated});
}

struct Place {
    int x, y;
};

Place PlaceOf(const ScenePicture& p) { return {p.x, p.y}; }
bool operator==(Place a, Place b) { return a.x == b.x && a.y == b.y; }
void PrintTo(Place p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

TEST(StoryScript, EveryPageFollowsTheStoryLayout) {
    for (const NamedScene& named : kStoryScenes) {
        const Scene& scene = *named.scene;
        ASSERT_GT(scene.count, 0) << named.name;
        for (int p = 0; p < scene.count; ++p) {
            const ScenePage& page = scene.pages[p];
            const bool endingOpening = named.scene == &SceneEnding && p == 0;
            SCOPED_TRACE(std::string(named.name) + " page " + std::to_string(p + 1));

            const int count = LineCountOf(page);
            ASSERT_GE(count, 1);
            for (int i = 0; i < count; ++i) {
                const bool last = i + 1 == count;
                EXPECT_EQ(EndsWithMarker(page.lines[i]), last && !endingOpening) << "line " << i + 1;
                EXPECT_EQ(std::strstr(page.lines[i], Marker) != nullptr, last && !endingOpening)
                    << "a marker inside line " << i + 1;
            }

            if (page.speaker) {
                bool known = false;
                for (const char* s : Speakers) known = known || std::strcmp(s, page.speaker) == 0;
                EXPECT_TRUE(known) << page.speaker;
            }

            // Opponent first, Sayane second; each at its own place.
            for (const ScenePicture& portrait : page.portraits) {
                if (!portrait.image) continue;
                const Place expected = IsSayane(portrait.image)  ? Place{10, 10}
                                       : IsWenna(portrait.image) ? Place{280, -40}
                                                                 : Place{340, 10};
                EXPECT_EQ(PlaceOf(portrait), expected);
            }
            if (page.portraits[1].image) {
                EXPECT_NE(page.portraits[0].image, nullptr);
                EXPECT_FALSE(IsSayane(page.portraits[0].image)) << "the opponent's portrait comes first";
                EXPECT_TRUE(IsSayane(page.portraits[1].image)) << "Sayane's portrait comes second";
            }
            if (page.standingPicture.image) {
                EXPECT_NE(page.speaker, nullptr);
                const Place expected =
                    page.standingPicture.image == &g_assets.sayaneFigure ? Place{120, 200} : Place{400, 200};
                EXPECT_EQ(PlaceOf(page.standingPicture), expected);
            }

            EXPECT_FALSE(page.continues);
            EXPECT_EQ(page.textBoxX, 20);
            EXPECT_EQ(page.lineX, 40);
            EXPECT_EQ(page.lineY, 380);
            EXPECT_EQ(page.colour, &ColorLightText);
            if (endingOpening) {
                EXPECT_EQ(page.background, &g_assets.plainBack);
                EXPECT_EQ(page.lineStep, 0);
                EXPECT_EQ(page.lineDelayMs, 100);
                ASSERT_EQ(count, 3);
                EXPECT_STREQ(page.lines[0], "………");
                EXPECT_STREQ(page.lines[1], "……");
                EXPECT_STREQ(page.lines[2], "…");
            } else {
                EXPECT_EQ(page.lineStep, 30);
            }
        }
    }
}

// Clicks one second apart, n for a scene of n pages. Each page must be drawn
// between the click before it and its own, and the scene must end right at
// the n-th click: one click too many or too few shows as a page drawn in the
// wrong second. A window closing after the last click keeps a scene that
// wants more clicks from waiting for ever.
TEST(StoryScript, EachSceneTakesOneClickPerPage) {
    for (const NamedScene& named : kStoryScenes) {
        SCOPED_TRACE(named.name);
        const Scene& scene = *named.scene;
        ScratchDir dir = EnterScratchDir();
        ResetAssets();
        for (int k = 1; k <= scene.count; ++k) script::ClickAt(k * 1000LL, 320, 240);
        script::AtMs((scene.count + 1) * 1000LL, [] { script::CloseWindow(); });

        EXPECT_EQ(PlayScene(scene, -1), 0);
        EXPECT_GE(script::NowMs(), scene.count * 1000LL);
        EXPECT_LT(script::NowMs(), scene.count * 1000LL + 500);
        EXPECT_FALSE(script::WindowClosed());

        // The texts in order, each page's in the second before its click.
        std::vector<script::DrawRecord> texts;
        for (const script::DrawRecord& d : script::Draws())
            if (d.op == script::Op::Text) texts.push_back(d);
        size_t t = 0;
        for (int p = 0; p < scene.count; ++p) {
            const ScenePage& page = scene.pages[p];
            std::vector<std::string> expected;
            if (page.speaker) expected.push_back(page.speaker);
            for (int i = 0; i < LineCountOf(page); ++i) expected.push_back(page.lines[i]);
            for (const std::string& text : expected) {
                ASSERT_LT(t, texts.size()) << "page " << p + 1 << " was not drawn";
                EXPECT_EQ(texts[t].name, text) << "page " << p + 1;
                EXPECT_GE(texts[t].timeMs, p * 1000LL) << "page " << p + 1 << " drawn too early";
                EXPECT_LT(texts[t].timeMs, (p + 1) * 1000LL) << "page " << p + 1 << " drawn too late";
                ++t;
            }
        }
        EXPECT_EQ(t, texts.size());
        LeaveScratchDir(dir);
    }
}

}  // namespace
