// The tutorial and the credits roll, run against the scripted platform.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/colours.h"
#include "app/game.h"
#include "app/modes.h"
#include "app/save_file.h"
#include "extras/tutorial.h"
#include "platform/script_platform.h"
#include "shell_fixture.h"

namespace {

// The recorder's op values are cast once here because the tests pass them to CountSoundOps as
// plain ints.
const int SoundPlay = static_cast<int>(script::SoundOp::Play);
const int SoundStop = static_cast<int>(script::SoundOp::Stop);
const char* const TutorialMusic = "media/theme01.mp3";
const char* const TitleMusic = "media/ブラックチックアドベンチャー.mp3";
// The last of the twenty credits lines. Its y tells how far the roll has moved, and counting it
// tells how often the lines were written.
const char* const ThankYou = "Thank you for playing!";

class ExtrasTest : public ::testing::Test {
protected:
    // The scratch folder has to be entered first, since the placeholder files, the screenshots and
    // loga.gfa are all written by relative path. The save file starts out locked; a test that
    // needs the bonus entry overwrites it before running the game. The two g_save fields are
    // globals that outlive a test, so they are put back by hand.
    void SetUp() override {
        dir_ = EnterScratchDir();
        WriteShellMediaPlaceholders();
        for (const char* shot : TutorialShotFiles) WriteFileText(shot, "placeholder");
        WriteFileText("loga.gfa", std::string(LockedMarker) + "\n0\n");
        ResetAssets();
        g_save.bonusUnlocked = 0;
        g_save.hardHighScore = 0;
    }
    void TearDown() override { LeaveScratchDir(dir_); }

    // The catalogue as the main loop leaves it before a mode starts.
    void LoadAllBatches() {
        // Clearing the logs comes last, so that whatever the loading recorded does not count in a
        // test's draw and sound totals. A setting such as SetLoadPolls made after this call
        // therefore affects just the loads that the mode under test asks for itself.
        MakeSharedColours();
        SetAsyncLoading(0);
        RequestStartupBatch();
        RequestMenuBatch();
        LoadMainBatch();
        script::ClearLogs();
    }

    // A player who keeps clicking: the left button goes down at one poll
    // and up at the next.
    void ClickThrough() {
        // The button has to come up between presses, because a held button does not end a page.
        // Even polls press and odd polls release, so a fresh press arrives every second poll. The
        // handler stays installed until another OnPoll call replaces it.
        script::OnPoll([] { script::SetButtons(script::PollCount() % 2 == 0 ? MouseLeft : 0); });
    }

    ScratchDir dir_;
};

// Keeps Op::Text records only; lines written onto a picture are logged as Op::TextOnImage and are
// left out.
std::vector<script::DrawRecord> TextsOf(const std::vector<script::DrawRecord>& draws) {
    std::vector<script::DrawRecord> texts;
    for (const auto& d : draws)
        if (d.op == script::Op::Text) texts.push_back(d);
    return texts;
}

// Gives the position in the whole draw log, not among the texts, so results can be compared with
// ImageDrawsOf indices and used to walk the neighbouring draws. The first match wins; -1 means the
// text was not drawn.
int IndexOfText(const std::string& text) {
    const auto& draws = script::Draws();
    for (size_t i = 0; i < draws.size(); ++i)
        if (draws[i].op == script::Op::Text && draws[i].name == text) return static_cast<int>(i);
    return -1;
}

// ---- tutorial ---------------------------------------------------------------

TEST_F(ExtrasTest, TutorialLoadsItsScreenshotsOnceAndShowsTheLoadingScreenOnlyThen) {
    LoadAllBatches();
    // Keeps the screenshot loads pending for a while, so that there is something to wait for and
    // the loading screen gets drawn.
    script::SetLoadPolls(20);
    ClickThrough();
    EXPECT_EQ(RunTutorial(), 0);
    EXPECT_EQ(g_tutorialShotsLoaded, 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(script::NameOf(g_assets.tutorialShots[i]), TutorialShotFiles[i]);
    EXPECT_GT(CountTexts("Now Loading"), 0);
    int firstLine = IndexOfText("チュートリアルへようこそ！▼");
    ASSERT_GE(firstLine, 0);
    for (int i : ImageDrawsOf("media/back.png")) EXPECT_LT(i, firstLine);  // loading screen before page 1
    EXPECT_EQ(CountSoundOps(SoundPlay, TutorialMusic), 1);
    EXPECT_EQ(CountSoundOps(SoundStop, TutorialMusic), 1);
    EXPECT_EQ(script::Sounds().back().op, script::SoundOp::Stop);

    // Second visit: the same handles, no loading screen, page 1 at once.
    int shots[6];
    // The handles are saved before the second visit: equal handles afterwards show that the
    // screenshots were kept and not loaded again.
    for (int i = 0; i < 6; ++i) shots[i] = g_assets.tutorialShots[i];
    script::ClearLogs();
    ClickThrough();
    EXPECT_EQ(RunTutorial(), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g_assets.tutorialShots[i], shots[i]);
    EXPECT_EQ(CountTexts("Now Loading"), 0);
    EXPECT_TRUE(ImageDrawsOf("media/back.png").empty());
    EXPECT_EQ(TextsOf(script::Draws()).front().name, "チュートリアルへようこそ！▼");
    EXPECT_EQ(CountTexts("作者の駄文に付き合っていただき有難うございました▼"), 1);
}

TEST_F(ExtrasTest, OpeningPagesBuildFiveDarkLinesOnOneScreenAndPageFourClearsIt) {
    LoadAllBatches();
    ClickThrough();
    ASSERT_EQ(RunTutorial(), 0);
    const auto& draws = script::Draws();
    const int first = IndexOfText("チュートリアルへようこそ！▼");
    const int pageThree = IndexOfText("それでは、チュートリアルスタートです▼");
    const int pageFour = IndexOfText("あなたがこのゲームの操作方法を詳しく教えてほしい");
    ASSERT_GE(first, 0);
    ASSERT_GT(pageThree, first);
    ASSERT_GT(pageFour, pageThree);

    std::vector<script::DrawRecord> opening;
    // Everything between the first line of page 1 and the line of page 3 is inspected, so a clear
    // or an image slipped in by a page change fails here even if all five lines are right.
    for (int i = first; i <= pageThree; ++i) {
        if (draws[i].op == script::Op::Clear) ADD_FAILURE() << "cleared within the opening pages";
        if (draws[i].op == script::Op::Image) ADD_FAILURE() << "drew " << draws[i].name << " over the opening";
        if (draws[i].op == script::Op::Text) opening.push_back(draws[i]);
    }
    ASSERT_EQ(opening.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(opening[i].x, 20);
        // The lines run on down the screen across the three pages: y is 90, 120, 150, 180 and 210.
        EXPECT_EQ(opening[i].y, 90 + 30 * i);
        EXPECT_EQ(opening[i].colour, ColorDarkText);
    }
    // Page 1: a cleared screen with the room, no text bar or portrait.
    std::vector<std::string> pageOne;
    // Walks back from the first line to the clear before it and collects every draw by name,
    // whatever its kind. The single expected entry thus also rules out a bar, a portrait or a
    // stray text.
    for (int i = first - 1; i >= 0 && draws[i].op != script::Op::Clear; --i) pageOne.push_back(draws[i].name);
    EXPECT_EQ(pageOne, std::vector<std::string>{"media/wasitu.jpg"});

    // Page 4 starts on a cleared screen: room, Tomine, the bar at x 30, her figure.
    std::vector<script::DrawRecord> images;
    int i = pageFour - 1;
    while (i >= 0 && draws[i].op != script::Op::Clear) --i;
    // Starts at the clear itself, which is not an image and so drops out. The images are kept in
    // draw order, which is also their stacking order: the bar must come after the standing
    // portrait and before the small figure.
    for (int k = i; k < pageFour; ++k)
        if (draws[k].op == script::Op::Image) images.push_back(draws[k]);
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0].name, "media/wasitu.jpg");
    EXPECT_EQ(images[1].name, "media/tomine(普).png");
    EXPECT_EQ(images[1].x, 400);
    EXPECT_EQ(images[2].name, "media/ber.png");
    EXPECT_EQ(images[2].x, 30);
    EXPECT_EQ(images[2].y, 350);
    EXPECT_EQ(images[3].name, "media/Tomine.png");
    EXPECT_EQ(images[3].x, 480);
    EXPECT_EQ(images[3].y, 250);
}

TEST_F(ExtrasTest, TutorialPagesShowTheirScreenshotsAndLinesAsWritten) {
    LoadAllBatches();
    ClickThrough();
    ASSERT_EQ(RunTutorial(), 0);
    // Each page's lines in order, light on the bar from page 4 on.
    std::vector<std::string> expected;
    // The expected text comes from the page table itself, so this checks order and completeness,
    // not wording. Null entries are unused line slots and draw nothing.
    for (int p = 0; p < TutorialScene.count; ++p)
        for (const char* line : TutorialScene.pages[p].lines)
            if (line) expected.push_back(line);
    std::vector<std::string> drawn;
    for (const auto& t : TextsOf(script::Draws())) {
        // rfind with position 0 is a prefix test, so a loading text with something after those
        // words is skipped too.
        if (t.name.rfind("Now Loading", 0) == 0) continue;
        drawn.push_back(t.name);
        // The line is pushed before the test, so the checks begin with the sixth one; the first
        // five are the dark opening lines at x 20.
        if (drawn.size() > 5) {
            EXPECT_EQ(t.colour, ColorLightText) << t.name;
            EXPECT_EQ(t.x, 40) << t.name;
        }
    }
    EXPECT_EQ(drawn, expected);
    ASSERT_EQ(TutorialScene.count, 24);
    // The odd endings are kept as they are.
    EXPECT_EQ(std::string(TutorialScene.pages[14].lines[1]),
              "まずは左側の「HIGH&LOW」と書いてある方を押してみます▼ 。");
    EXPECT_EQ(std::string(TutorialScene.pages[17].lines[1]).back(), ' ');
    EXPECT_EQ(std::string(TutorialScene.pages[17].lines[2]).back(), ' ');

    // Screenshots at (20, 30), drawn with transparency after the bar: 2 on
    // pages 9, 10, 15, 17; 3 on 11, 12; 5 on 8; 6 on 16; 7 on 18-20; 4 never.
    struct Shot {
        const char* file;
        size_t pages;
    } shots[] = {
        {"media/キャプチャ2.png", 4}, {"media/キャプチャ3.png", 2}, {"media/キャプチャ4.png", 0},
        {"media/キャプチャ5.png", 1}, {"media/キャプチャ6.png", 1}, {"media/キャプチャ7.png", 3},
    };
    for (const Shot& shot : shots) {
        std::vector<int> found = ImageDrawsOf(shot.file);
        EXPECT_EQ(found.size(), shot.pages) << shot.file;
        for (int i : found) {
            const auto& d = script::Draws()[i];
            EXPECT_EQ(d.x, 20);
            EXPECT_EQ(d.y, 30);
            EXPECT_EQ(d.transparent, 1);
            // The draw just before the screenshot must be the bar, which fixes the order: a
            // screenshot drawn earlier would lie under it.
            EXPECT_EQ(script::Draws()[i - 1].name, "media/ber.png");
        }
    }
}

TEST_F(ExtrasTest, EscapeOnAnyPageEndsTheTutorialWithTheMusicLeftPlaying) {
    LoadAllBatches();
    // The first page, one in the middle and the last of the 24. Page numbers count from 1 and the
    // table from 0, hence the page - 1 below.
    for (int page : {1, 13, 24}) {
        script::ClearLogs();
        const char* first = TutorialScene.pages[page - 1].lines[0];
        // Click until the page is being drawn, then hold Escape.
        script::OnPoll([first] {
            // Once the page's first line is in the log, clicking stops and Escape goes down in the
            // same poll. A click still coming in could otherwise end the page before Escape is
            // taken.
            const bool there = CountTexts(first) > 0;
            script::SetButtons(!there && script::PollCount() % 2 == 0 ? MouseLeft : 0);
            if (there) script::SetKey(KeyEscape, 1);
        });
        EXPECT_EQ(RunTutorial(), -1) << page;
        // The handler goes first: left in place, it would press Escape again at the next poll.
        // Both must be undone before the next round, which has to click its way to its page.
        script::OnPoll(nullptr);
        script::SetKey(KeyEscape, 0);
        EXPECT_EQ(CountSoundOps(SoundPlay, TutorialMusic), 1) << page;
        // Leaving by Escape returns -1 without stopping the music. The caller has to do that, as
        // MainLoopStopsTheTutorialMusicAfterEscape checks for the main loop.
        EXPECT_EQ(CountSoundOps(SoundStop, TutorialMusic), 0) << page;
        // The page was drawn in full before Escape was taken, and no page after it.
        const ScenePage& shown = TutorialScene.pages[page - 1];
        EXPECT_EQ(TextsOf(script::Draws()).back().name, shown.lines[LineCountOf(shown) - 1]) << page;
        EXPECT_EQ(CountTexts(first), 1) << page;
    }
}

TEST_F(ExtrasTest, MissingScreenshotLeavesThePageWhole) {
    std::remove("media/キャプチャ5.png");
    std::remove("media/キャプチャ3.png");
    LoadAllBatches();
    script::SetLoadPolls(10);
    ClickThrough();
    EXPECT_EQ(RunTutorial(), 0);
    // A screenshot whose file was removed ends up with the load state -1. The tutorial must still
    // get past its loading screen and run to the end with 0.
    EXPECT_EQ(IsLoading(g_assets.tutorialShots[3]), -1);
    EXPECT_TRUE(ImageDrawsOf("media/キャプチャ5.png").empty());
    EXPECT_EQ(CountTexts("この画面はどのモードを選んでも始めに出てくる画面です。"), 1);
    EXPECT_EQ(CountTexts("一つは桁も数も合っている」という意味です▼"), 1);
    EXPECT_EQ(ImageDrawsOf("media/tomine(普２).png").size(), 14u);
}

TEST_F(ExtrasTest, ClosedWindowPassesEveryPageAndReturnsZero) {
    LoadAllBatches();
    script::SetLoadPolls(1000);
    // AtPoll takes an absolute poll number, so the current count is added. With loads set to last
    // 1000 polls, the close at the fifth falls while the screenshots are still pending, and the
    // loading wait has to give way as well as the pages.
    script::AtPoll(script::PollCount() + 5, [] { script::CloseWindow(); });
    EXPECT_EQ(RunTutorial(), 0);
    EXPECT_EQ(CountTexts("作者の駄文に付き合っていただき有難うございました▼"), 1);
    EXPECT_EQ(CountSoundOps(SoundStop, TutorialMusic), 1);
}

TEST_F(ExtrasTest, MainLoopStopsTheTutorialMusicAfterEscape) {
    script::ClickAt(100, 320, 240);  // title
    script::MoveMouse(320, 240);
    script::AtMs(300, [] { script::MoveMouse(100, 60); });
    script::ClickAt(350, 100, 60);  // tutorial
    // Escape is held for 100 ms only, so that the title does not find it still down. The stop must
    // be logged between 3000 and 3100, that is, in answer to the press and not to the window
    // closing at 4000.
    script::AtMs(3000, [] { script::SetKey(KeyEscape, 1); });
    script::AtMs(3100, [] { script::SetKey(KeyEscape, 0); });
    script::AtMs(4000, [] { script::CloseWindow(); });
    EXPECT_EQ(RunGame(), 0);
    ASSERT_EQ(CountSoundOps(SoundPlay, TutorialMusic), 1);
    ASSERT_EQ(CountSoundOps(SoundStop, TutorialMusic), 1);
    long long stop = -1;
    for (const auto& s : script::Sounds())
        if (s.op == script::SoundOp::Stop && s.name == TutorialMusic) stop = s.timeMs;
    EXPECT_GE(stop, 3000);
    EXPECT_LT(stop, 3100);
    // Back on the title.
    EXPECT_EQ(ImageDrawsOf("media/title4.png").size(), 2u);
}

// ---- credits roll -----------------------------------------------------------

struct Flip {
    long long timeMs;
    // Index of the flip in the draw log; FrameBefore takes it as the end of the frame, not
    // included.
    size_t drawIndex;
};

std::vector<Flip> FlipsOf() {
    std::vector<Flip> flips;
    const auto& draws = script::Draws();
    for (size_t i = 0; i < draws.size(); ++i)
        if (draws[i].op == script::Op::Flip) flips.push_back({draws[i].timeMs, i});
    return flips;
}

// The frame drawn just before a flip: the picture's y and the texts, those
// drawn in the frame and those written on the picture, where they show.
struct Frame {
    // Shown frames have y from 0 down to -1520, so 1 marks a frame in which the picture was not
    // drawn.
    int pictureY = 1;
    std::vector<script::DrawRecord> texts;
};

// Rebuilds what the player sees from the log. The frame reaches back to the nearest clear or flip,
// but the lines on the picture are written once, before the frames, so those are gathered from the
// start of the log.
Frame FrameBefore(size_t end) {
    const auto& draws = script::Draws();
    size_t start = end;
    while (start > 0 && draws[start - 1].op != script::Op::Clear && draws[start - 1].op != script::Op::Flip) --start;
    Frame frame;
    std::vector<script::DrawRecord> written;
    for (size_t i = 0; i < end; ++i)
        if (draws[i].op == script::Op::TextOnImage && draws[i].picture == "media/nek.png") written.push_back(draws[i]);
    if (written.size() > 20) written.erase(written.begin(), written.end() - 20);  // the last roll's
    for (size_t i = start; i < end; ++i) {
        if (draws[i].op == script::Op::Image && draws[i].name == "media/nek.png") {
            frame.pictureY = draws[i].y;
            for (script::DrawRecord t : written) {
                // A line's y on the picture is relative to the picture's top. Adding the picture's
                // y gives its place on the screen: a line at 1770 with the picture at -1520 shows
                // at 250.
                t.y += draws[i].y;
                frame.texts.push_back(t);
            }
        }
        // Lines drawn straight to the screen already have screen positions and are taken as they
        // are.
        if (draws[i].op == script::Op::Text) frame.texts.push_back(draws[i]);
    }
    return frame;
}

TEST_F(ExtrasTest, CreditsRollPresents1521FramesAPixelApartAndHoldsTheLast) {
    LoadAllBatches();
    RunCreditsRoll();
    std::vector<Flip> flips = FlipsOf();
    ASSERT_EQ(flips.size(), 1521u);
    // The first two frames show the step of one pixel; the middle and the last show that it holds
    // over the whole length, so frame i has the picture at -i.
    for (int i : {0, 1, 760, 1520}) {
        Frame frame = FrameBefore(flips[i].drawIndex);
        EXPECT_EQ(frame.pictureY, -i);
        ASSERT_EQ(frame.texts.size(), 20u) << i;
        EXPECT_EQ(frame.texts[0].name, "Keldrum 製作");
        EXPECT_EQ(frame.texts[0].y, 230 - i);
        EXPECT_EQ(frame.texts[19].name, ThankYou);
        EXPECT_EQ(frame.texts[19].y, 1770 - i);
        for (const auto& t : frame.texts) {
            EXPECT_EQ(t.font, g_assets.creditsFont);
            EXPECT_EQ(t.colour, MakeColor(25, 25, 25));
        }
    }
    EXPECT_EQ(FrameBefore(flips[1520].drawIndex).texts[19].y, 250);
    // 7 ms between frames, and a second more before the last.
    EXPECT_EQ(flips[1].timeMs - flips[0].timeMs, flips[2].timeMs - flips[1].timeMs);
    EXPECT_GE(flips[1].timeMs - flips[0].timeMs, 7);
    // The usual 7 ms plus the extra 1000. The check below it makes sure the pause comes before the
    // last frame and not one earlier.
    EXPECT_GE(flips[1520].timeMs - flips[1519].timeMs, 1007);
    EXPECT_LT(flips[1519].timeMs - flips[1518].timeMs, 100);
    EXPECT_EQ(CountSoundOps(SoundPlay, TitleMusic), 1);
    EXPECT_EQ(script::Sounds().front().mode, PlayLooped);
    EXPECT_EQ(script::Sounds().front().fromStart, 1);
    EXPECT_EQ(CountSoundOps(SoundStop, TitleMusic), 1);
    // Times are whole milliseconds, so greater than the flip's time minus 1 means at or after it:
    // the music stops no sooner than the last frame is shown.
    EXPECT_GT(script::Sounds().back().timeMs, flips.back().timeMs - 1);

    // A second roll starts from the top.
    script::ClearLogs();
    RunCreditsRoll();
    flips = FlipsOf();
    ASSERT_EQ(flips.size(), 1521u);
    // Fails if the scroll position of the first roll, -1520 at its end, carries over into the
    // second.
    EXPECT_EQ(FrameBefore(flips[0].drawIndex).pictureY, 0);
}

TEST_F(ExtrasTest, HoldingCtrlShowsEveryFourthFrameOfTheRollAndStillTheLast) {
    LoadAllBatches();
    script::AtMs(1000, [] { script::SetKey(KeyControl, 1); });
    script::AtMs(3000, [] { script::SetKey(KeyControl, 0); });
    RunCreditsRoll();
    std::vector<Flip> flips = FlipsOf();
    ASSERT_GT(flips.size(), 500u);
    // Fewer than the full 1521 flips proves that holding Ctrl skipped something; the lower bound
    // shows that the roll did not simply break off.
    ASSERT_LT(flips.size(), 1400u);
    int skipped = 0;  // frames the roll moved on between two shown ones, beyond one
    for (size_t k = 1; k < flips.size(); ++k) {
        // The picture moves up, so the earlier y minus the later one is the number of frames moved
        // on: -100 to -104 is a step of 4, which skips 3. Steps of 2 or 3 are allowed, since Ctrl
        // can go down or up between two multiples of four.
        int step = FrameBefore(flips[k - 1].drawIndex).pictureY - FrameBefore(flips[k].drawIndex).pictureY;
        EXPECT_TRUE(step >= 1 && step <= 4) << k << ": " << step;
        skipped += step - 1;
    }
    // Shown and skipped frames together must make up the full roll, so skipping neither loses nor
    // repeats a part of it.
    EXPECT_EQ(static_cast<int>(flips.size()) + skipped, 1521);
    EXPECT_EQ(FrameBefore(flips.back().drawIndex).texts[19].y, 250);  // the last frame is still shown
}

TEST_F(ExtrasTest, EscapeHeldAtTheStartEndsTheRollBeforeItsFirstFrameIsShown) {
    LoadAllBatches();
    script::SetKey(KeyEscape, 1);
    RunCreditsRoll();
    EXPECT_TRUE(FlipsOf().empty());
    // The picture is drawn once yet no flip follows: Escape is acted on after a frame is drawn and
    // before it is presented.
    EXPECT_EQ(ImageDrawsOf("media/nek.png").size(), 1u);
    EXPECT_EQ(script::Texts().size(), 20u);
    EXPECT_EQ(CountSoundOps(SoundStop, TitleMusic), 1);

    // Escape part way: the frames before it were shown, the one drawn with it was not.
    script::SetKey(KeyEscape, 0);
    script::ClearLogs();
    // AtMs takes a time on the script's running clock, hence NowMs() plus 500. At 7 ms or more a
    // frame, about 71 frames fit in before the press, well within the bounds below.
    script::AtMs(script::NowMs() + 500, [] { script::SetKey(KeyEscape, 1); });
    RunCreditsRoll();
    std::vector<Flip> flips = FlipsOf();
    ASSERT_GT(flips.size(), 10u);
    ASSERT_LT(flips.size(), 200u);
    EXPECT_EQ(ImageDrawsOf("media/nek.png").size(), flips.size() + 1);
}

TEST_F(ExtrasTest, ClosingTheWindowDuringTheRollEndsTheProgramWithStatusOne) {
    LoadAllBatches();
    script::AtMs(script::NowMs() + 300, [] { script::CloseWindow(); });
    // Unlike the tutorial, the roll does not return when the window closes but ends the program,
    // so it is run inside ExitStatusOf.
    EXPECT_EQ(ExitStatusOf([] { RunCreditsRoll(); }), 1);
    EXPECT_TRUE(script::EndPlatformCalled());
}

TEST_F(ExtrasTest, CreditsRollWithoutItsPictureStillScrollsItsFullLength) {
    std::remove("media/nek.png");
    LoadAllBatches();
    RunCreditsRoll();
    EXPECT_EQ(FlipsOf().size(), 1521u);
    EXPECT_TRUE(ImageDrawsOf("media/nek.png").empty());
    // With no picture to write on, the lines are drawn afresh in each frame, so the closing line
    // counts 1521 times and not once.
    EXPECT_EQ(CountTexts(ThankYou), 1521);
}

// The menu calls the story a derivative work of Sorvane; the roll's setting
// line must say the same.
TEST_F(ExtrasTest, TheRollsSettingLineCreditsSorvaneAsTheSourceWork) {
    LoadAllBatches();
    RunCreditsRoll();
    int settingLines = 0;
    for (const std::string& text : script::Texts()) {
        if (text.find("世界観") == std::string::npos) continue;
        ++settingLines;
        EXPECT_NE(text.find("原作"), std::string::npos) << text;
        EXPECT_NE(text.find("Sorvane"), std::string::npos) << text;
        EXPECT_EQ(text.find("オリジナル"), std::string::npos) << text;
    }
    // Without this the test would pass if no line contained the searched word, as the checks in
    // the loop would not run.
    EXPECT_GT(settingLines, 0);
}

TEST_F(ExtrasTest, TheMenusBonusEntryRunsTheRoll) {
    // Replaces the locked save from SetUp, and has to be written before RunGame starts.
    WriteFileText("loga.gfa", std::string(UnlockMarker) + "\n0\n");
    script::ClickAt(100, 320, 240);  // title
    script::MoveMouse(320, 240);
    script::AtMs(300, [] { script::MoveMouse(150, 250); });
    script::ClickAt(350, 150, 250);  // bonus
    // A full roll needs at least 1520 times 7 ms, over 10 seconds, so Escape at 4000 cuts it
    // short. It is released before the window closes at 5000, which leaves time for the title to
    // be drawn again.
    script::AtMs(4000, [] { script::SetKey(KeyEscape, 1); });
    script::AtMs(4100, [] { script::SetKey(KeyEscape, 0); });
    script::AtMs(5000, [] { script::CloseWindow(); });
    EXPECT_EQ(RunGame(), 0);
    EXPECT_GT(FlipsOf().size(), 10u);
    const std::vector<std::string> texts = script::Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), ThankYou), 1);  // written on the roll's picture once
    EXPECT_EQ(ImageDrawsOf("media/title4.png").size(), 2u);          // back on the title
}

}  // namespace
