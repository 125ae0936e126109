// The scene presenter: what a page draws and in which order, the line
// delays, and how clicks, held buttons and Escape end a page.
#include <gtest/gtest.h>

#include "match_screen_bot.h"
#include "story/scene.h"

namespace {

using namespace matchtest;

const char* const kMusic = "media/鞄と少年.mp3";

class ScenePresenter : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = EnterScratchFolder(SaveTextFor(0));
        StartGameState();
    }
    void TearDown() override {
        script::OnPoll(nullptr);
        script::Reset();
        LeaveScratchFolder(dir_);
    }

    // The time of the first draw of a text, or -1.
    static long long TimeOfText(const std::string& text) {
        for (const auto& d : script::Draws())
            if (d.op == script::Op::Text && d.name == text) return d.timeMs;
        return -1;
    }

    ScratchFolder dir_;
};

// A full dialogue page and the page after it.
const ScenePage kTwoPages[] = {
    {.portraits = {Opponent(&g_assets.tomineNeutral), Player(&g_assets.sayaneSmile)},
     .speaker = "Tomine",
     .standingPicture = OpponentFigure(&g_assets.tomineFigure),
     .lines = {"一行目", "二行目", "三行目▼"},
     .lineDelayMs = 100},
    {.lines = {"次のページ▼"}},
};
const Scene kTwoPageScene = SceneOf(kTwoPages);

TEST_F(ScenePresenter, APageDrawsItsPartsInOrderWithItsLineDelays) {
    ShowScenePage(kTwoPages[0]);
    std::vector<std::string> order;
    for (const auto& d : script::Draws()) {
        if (d.op == script::Op::Image || d.op == script::Op::Text) {
            EXPECT_EQ(255, d.blend);
            order.push_back(d.name + "@" + std::to_string(d.x) + "," + std::to_string(d.y) + "/" +
                            std::to_string(d.transparent));
        }
    }
    // clang-format off
    const std::vector<std::string> expected = {
        "media/table.png@0,0/0",        "media/tomine(普).png@340,10/1", "media/sayane(笑).png@10,10/1",
        "media/ber.png@20,350/1",       "media/back4.png@40,310/1",      "media/Tomine.png@400,200/1",
        "Tomine@60,320/0",              "一行目@40,380/0",                "二行目@40,410/0",
        "三行目▼@40,440/0",
    };
    // clang-format on
    EXPECT_EQ(expected, order);
    EXPECT_EQ(script::Op::Clear, script::Draws()[1].op);  // after the opacity is set whole
    EXPECT_EQ(ColorLightText, TextsNamed("三行目▼")[0].colour);
    // 100 ms after each line but the last.
    EXPECT_GE(TimeOfText("二行目") - TimeOfText("一行目"), 100);
    EXPECT_GE(TimeOfText("三行目▼") - TimeOfText("二行目"), 100);
}

TEST_F(ScenePresenter, AContinuingPageOnlyAddsItsLines) {
    // clang-format off
    const ScenePage pages[] = {
        {.background = &g_assets.tutorialBack, .textBoxX = NoTextBox, .lines = {"上▼"}, .lineX = 20,
         .lineY = 90, .colour = &ColorDarkText},
        {.continues = true, .textBoxX = NoTextBox, .lines = {"中", "下▼"}, .lineX = 20, .lineY = 120,
         .colour = &ColorDarkText},
    };
    // clang-format on
    script::ClickAt(100, 0, 0);
    script::ClickAt(300, 0, 0);
    EXPECT_EQ(0, PlayScene(SceneOf(pages), -1));
    int clears = 0, backgrounds = 0;
    for (const auto& d : script::Draws()) {
        clears += d.op == script::Op::Clear;
        backgrounds += d.op == script::Op::Image;
    }
    EXPECT_EQ(1, clears);
    EXPECT_EQ(1, backgrounds);  // no text box either
    EXPECT_EQ(150, TextsNamed("下▼")[0].y);
}

TEST_F(ScenePresenter, OnlyAPressAfterThePageIsDrawnAdvances) {
    // A click while the lines still appear, then a button held into the next page.
    script::ClickAt(50, 0, 0, 20);
    script::AtMs(400, [] { script::SetButtons(MouseLeft); });
    script::AtMs(900, [] { script::SetButtons(0); });
    script::ClickAt(1200, 0, 0);
    EXPECT_EQ(0, PlayScene(kTwoPageScene, -1));
    EXPECT_GE(TimeOfText("次のページ▼"), 400);  // the early click did not end page 1
    EXPECT_LT(TimeOfText("次のページ▼"), 900);
    EXPECT_GE(script::NowMs(), 1200);  // the held button did not end page 2
}

TEST_F(ScenePresenter, EscapeHeldWhenAPageIsDoneEndsTheRunAndStopsTheMusic) {
    int music = g_assets.sceneMusic;
    PlaySoundHandle(music, PlayLooped, 1);
    script::AtMs(20, [] { script::SetKey(KeyEscape, 1); });  // pressed while the lines appear
    EXPECT_EQ(-1, PlayScene(kTwoPageScene, music));
    EXPECT_EQ(1, CountTexts("三行目▼"));  // the page was completed
    EXPECT_EQ(0, CountTexts("次のページ▼"));
    EXPECT_EQ(script::SoundOp::Stop, script::Sounds().back().op);
    EXPECT_EQ(kMusic, script::Sounds().back().name);
}

TEST_F(ScenePresenter, EachPagesPicturesAreHandedToTheLoadersWhileThePageBeforeIsRead) {
    using Paths = std::vector<std::string>;
    const ScenePage continuing = {
        .continues = true, .portraits = {Guide(&g_assets.tomineSmile)}, .textBoxX = NoTextBox, .lines = {"下▼"}};
    const ScenePage plain = {.background = &g_assets.tutorialBack, .textBoxX = NoTextBox, .lines = {"上▼"}};
    struct Case {
        const ScenePage* page;
        Paths pictures;
    } cases[] = {
        {&kTwoPages[0],
         {"media/table.png", "media/tomine(普).png", "media/sayane(笑).png", "media/ber.png", "media/back4.png",
          "media/Tomine.png"}},
        {&continuing, {"media/tomine(笑).png"}},  // drawn over the page before: its portraits only
        {&plain, {"media/wasitu.jpg"}},
    };
    for (const Case& c : cases) {
        const size_t before = script::Prepared().size();
        PrepareScenePage(*c.page);
        const Paths all = script::Prepared();
        EXPECT_EQ(c.pictures, Paths(all.begin() + static_cast<long>(before), all.end()));
    }

    // A scene hands over the pages after its first, each before the click that shows it.
    const size_t before = script::Prepared().size();
    size_t preparedAtClick = 0;
    const long long start = script::NowMs();
    script::ClickAt(start + 300, 0, 0);
    script::AtMs(start + 299, [&preparedAtClick] { preparedAtClick = script::Prepared().size(); });
    script::ClickAt(start + 600, 0, 0);
    EXPECT_EQ(0, PlayScene(kTwoPageScene, -1));
    const Paths all = script::Prepared();
    EXPECT_EQ((Paths{"media/table.png", "media/ber.png"}), Paths(all.begin() + static_cast<long>(before), all.end()));
    EXPECT_EQ(before + 2, preparedAtClick);
}

TEST_F(ScenePresenter, MissingPicturesLeaveTheRestOfThePage) {
    LeaveScratchFolder(dir_);
    dir_ = EnterScratchFolder(SaveTextFor(0), false);
    StartGameState();
    script::CloseWindow();  // pages pass without waiting
    EXPECT_EQ(0, PlayScene(kTwoPageScene, -1));
    EXPECT_EQ(1, CountTexts("Tomine"));
    EXPECT_EQ(1, CountTexts("三行目▼"));
    EXPECT_EQ(1, CountTexts("次のページ▼"));
}

}  // namespace
