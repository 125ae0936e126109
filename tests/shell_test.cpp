// The loading screen, the main menu and the main loop, run against the
// scripted platform.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/colours.h"
#include "app/data_paths.h"
#include "app/game.h"
#include "app/language.h"
#include "app/main_menu.h"
#include "app/save_file.h"
#include "platform/script_platform.h"
#include "shell_fixture.h"

namespace {

// CountSoundOps takes the operation as an int, so the enum values are converted once here.
const int SoundPlay = static_cast<int>(script::SoundOp::Play);
const int SoundStop = static_cast<int>(script::SoundOp::Stop);
// Logged names are matched as whole strings, so these need the media/ prefix and the exact
// spelling used in the placeholder list.
const char* const TitleMusic = "media/ブラックチックアドベンチャー.mp3";
const char* const MenuMusic = "media/草原の民.mp3";

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: it changes the working folder and resets the platform, and the writes
        // below use relative names.
        dir_ = EnterScratchDir();
        WriteShellMediaPlaceholders();
        // The save file the game reads at its start: the locked marker on one line and a high
        // score of 0 on the next, matching the g_save values set below.
        WriteFileText("loga.gfa", std::string(LockedMarker) + "\n0\n");
        ResetAssets();
        // g_save is a global of the game that script::Reset does not touch, so a test that unlocks
        // the bonus would otherwise affect the next one.
        g_save.bonusUnlocked = 0;
        g_save.hardHighScore = 0;
    }
    void TearDown() override { LeaveScratchDir(dir_); }

    // The catalogue as the menu sees it once its batches are in.
    void LoadMenuFiles() {
        MakeSharedColours();
        // With background loading off, the batches are ready as soon as they are requested, so the
        // menu starts without a loading phase. Call this again after each script::Reset, which
        // makes the old handles invalid.
        SetAsyncLoading(0);
        RequestStartupBatch();
        RequestMenuBatch();
        g_menuBatchLoaded = 1;
    }

    // Runs the menu with the mouse at (x, y) and the left button pressed at 100 ms.
    int ClickMenuAt(int x, int y) {
        script::MoveMouse(x, y);
        // The button is up when the menu starts and goes down at 100 ms, so the menu sees a new
        // press and not one held over from before.
        script::AtMs(100, [] { script::SetButtons(MouseLeft); });
        script::AtMs(300, [] { script::CloseWindow(); });  // in case nothing reacts
        RunMainMenu();
        return g_menuChoice;
    }

    ScratchDir dir_;
};

TEST_F(ShellTest, BatchPicturesAreOnlyReadAndTheTitleIsDecodedAtOnce) {
    SetAsyncLoading(1);
    RequestTitleFiles();
    RequestStartupBatch();
    RequestMenuBatch();
    LoadMainBatch();
    SetAsyncLoading(0);
    // Each picture is decoded at its first draw or ahead of its page; the
    // title's while the window is made, as it is shown first.
    EXPECT_FALSE(script::IsDeferred(g_assets.title));
    int pictures = 0;
    for (const HandleList* batch : {&g_startupBatch, &g_menuBatch, &g_mainBatch}) {
        for (int i = 0; i < batch->count; ++i) {
            const int handle = batch->handles[i];
            const std::string name = script::NameOf(handle);
            if (handle == g_assets.title || name.find(".mp3") != std::string::npos || name.empty()) continue;
            EXPECT_TRUE(script::IsDeferred(handle)) << name;
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 60);
    // The result screens' MIDI files are rendered ahead once the batch is in.
    const std::vector<std::string> midi = {"media/win.mid", "media/lose.mid"};
    EXPECT_EQ(script::Prepared(), midi);
}

TEST_F(ShellTest, MenuRectanglesIncludeTheirEdges) {
    struct Case {
        int x, y, choice;
    } cases[] = {
        {50, 50, MenuTutorial}, {250, 100, MenuTutorial},
        {250, 105, 0},          {150, 110, MenuStory},
        {150, 220, MenuVs},     {251, 200, 0},
        {49, 200, 0},           {150, 250, 0},  // bonus locked
    };
    for (const Case& c : cases) {
        script::Reset();
        LoadMenuFiles();
        EXPECT_EQ(ClickMenuAt(c.x, c.y), c.choice) << c.x << "," << c.y;
    }
}

TEST_F(ShellTest, BonusButtonOnlyWhenUnlocked) {
    LoadMenuFiles();
    EXPECT_EQ(ClickMenuAt(150, 250), 0);
    // While the bonus is locked, neither its picture nor its hint may be drawn, even with the
    // mouse right on its place.
    EXPECT_TRUE(ImageDrawsOf("media/sr.png").empty());
    EXPECT_EQ(CountTexts("完全におまけです"), 0);

    script::Reset();
    LoadMenuFiles();
    // The same click as above now selects the bonus, so the flag alone makes the difference.
    g_save.bonusUnlocked = 1;
    EXPECT_EQ(ClickMenuAt(150, 250), MenuBonus);
    EXPECT_FALSE(ImageDrawsOf("media/sr.png").empty());
    EXPECT_GT(CountTexts("完全におまけです"), 0);
}

TEST_F(ShellTest, HoverHintsAndTheHighScoreLine) {
    LoadMenuFiles();
    // The mouse rests on the versus button without a click, so the hint comes from hovering alone.
    // Escape at 50 ms ends the menu.
    script::MoveMouse(100, 180);
    script::AtMs(50, [] { script::SetKey(KeyEscape, 1); });
    RunMainMenu();
    EXPECT_GT(CountTexts("キャラは登場しません"), 0);
    // A high score of 0 hides the whole line instead of showing a zero.
    EXPECT_EQ(CountTexts("ハイスコア(Hard):0"), 0);

    script::Reset();
    LoadMenuFiles();
    g_save.hardHighScore = 12410;
    script::MoveMouse(100, 180);
    script::AtMs(50, [] { script::SetKey(KeyEscape, 1); });
    RunMainMenu();
    ASSERT_GT(CountTexts("ハイスコア(Hard):12410"), 0);
    // Checks each drawn copy of the line, not just the first. The fatal assertion above ensures
    // there is at least one to check.
    for (const auto& draw : script::Draws()) {
        if (draw.op == script::Op::Text && draw.name == "ハイスコア(Hard):12410") {
            EXPECT_EQ(draw.x, 450);
            EXPECT_EQ(draw.y, 185);
            EXPECT_EQ(draw.colour, ColorDarkText);
        }
    }
    // Over the tutorial button there is no high-score line.
    script::Reset();
    LoadMenuFiles();
    // The high score is still 12410 from the part above, so the missing line is due to the mouse
    // position and not to a score of zero.
    script::MoveMouse(100, 60);
    script::AtMs(50, [] { script::SetKey(KeyEscape, 1); });
    RunMainMenu();
    EXPECT_GT(CountTexts("初めての方は是非"), 0);
    EXPECT_EQ(CountTexts("ハイスコア(Hard):12410"), 0);
}

TEST_F(ShellTest, MenuEscapeClickAndClose) {
    LoadMenuFiles();
    // Escape counts even when it is already down on entry, unlike the mouse button, which has to
    // be released first.
    script::SetKey(KeyEscape, 1);
    RunMainMenu();
    EXPECT_EQ(g_menuChoice, MenuEscape);

    // Escape and a click in the same pass: the button wins.
    script::Reset();
    LoadMenuFiles();
    script::MoveMouse(100, 130);
    // One action sets both inputs, so no pass of the menu can see one without the other.
    script::AtMs(50, [] {
        script::SetKey(KeyEscape, 1);
        script::SetButtons(MouseLeft);
    });
    RunMainMenu();
    EXPECT_EQ(g_menuChoice, MenuStory);

    script::Reset();
    LoadMenuFiles();
    script::AtMs(50, [] { script::CloseWindow(); });
    RunMainMenu();
    EXPECT_EQ(g_menuChoice, MenuClosed);
}

TEST_F(ShellTest, MenuIgnoresAButtonHeldFromTheTitle) {
    LoadMenuFiles();
    script::MoveMouse(100, 60);
    script::SetButtons(MouseLeft);  // still held from the title click
    script::AtMs(400, [] { script::SetButtons(0); });
    script::AtMs(600, [] { script::SetButtons(MouseLeft); });
    RunMainMenu();
    EXPECT_EQ(g_menuChoice, MenuTutorial);
    // A held button that counted would choose near 0 ms, and a release that counted would choose
    // near 400. A time of at least 600 leaves only the new press.
    EXPECT_GE(script::NowMs(), 600);
}

TEST_F(ShellTest, LoadingScreensContinueOneAnimation) {
    MakeSharedColours();
    script::SetLoadPolls(150);
    SetAsyncLoading(1);
    // Background loading is on only around this request, so the file is still loading when the
    // screen opens and takes 150 polls to finish.
    HandleList first = {{LoadImageFile("media/title4.png")}, 1};
    SetAsyncLoading(0);
    RunLoadingScreen(&first, -1);
    // The counter rises by one per poll, so it ends at 150. The plain text belongs to the first
    // 100 passes, and the other 50 show it with dots.
    EXPECT_EQ(CountTexts("Now Loading"), 100);
    EXPECT_EQ(g_loadingCounter, 150);

    // Clears only the logs. A full reset would also undo the 150 load polls set above.
    script::ClearLogs();
    SetAsyncLoading(1);
    HandleList second = {{LoadImageFile("media/nek.png")}, 1};
    SetAsyncLoading(0);
    // Loaded with background loading off, so it can be drawn from the first pass. That is why its
    // draws equal the number of texts.
    int background = LoadImageFile("media/back.png");
    RunLoadingScreen(&second, background);
    std::vector<std::string> texts = script::Texts();
    ASSERT_FALSE(texts.empty());
    // The counter goes on from 150, so the second screen opens with two dots. Had it started over,
    // the first text would be the plain one.
    EXPECT_EQ(texts.front(), "Now Loading..");
    EXPECT_EQ(ImageDrawsOf("media/back.png").size(), texts.size());
    for (const auto& draw : script::Draws()) {
        if (draw.op == script::Op::Text) {
            EXPECT_EQ(draw.x, 400);
            EXPECT_EQ(draw.y, 400);
            EXPECT_EQ(draw.colour, ColorLightText);
        }
    }
}

TEST_F(ShellTest, LoadingScreenOfALoadedBatchDrawsNothing) {
    MakeSharedColours();
    SetAsyncLoading(0);
    // One file is ready and the other missing, and neither counts as still loading. The screen
    // therefore returns before its first poll or draw.
    HandleList loaded = {{LoadImageFile("media/title4.png"), LoadImageFile("media/missing.png")}, 2};
    long long polls = script::PollCount();
    RunLoadingScreen(&loaded, -1);
    EXPECT_TRUE(script::Draws().empty());
    EXPECT_EQ(script::PollCount(), polls);
}

TEST_F(ShellTest, MissingFilesNeverHangTheLoadingScreen) {
    MakeSharedColours();
    SetAsyncLoading(1);
    // Requested in the background, missing files first look like loading ones and then turn to -1.
    // The loading screen has to take -1 as finished, just like 0.
    HandleList batch = {{LoadImageFile("media/nothing.png"), LoadSoundFile("media/nothing.mp3")}, 2};
    SetAsyncLoading(0);
    RunLoadingScreen(&batch, -1);
    EXPECT_EQ(IsLoading(batch.handles[0]), -1);
    EXPECT_LT(script::PollCount(), 20);
}

// Title -> menu -> Escape -> title, then the window closes.
TEST_F(ShellTest, TitleMenuEscapeCycleSwitchesTheMusic) {
    script::ClickAt(200, 320, 240);                           // title -> menu
    script::AtMs(400, [] { script::SetKey(KeyEscape, 1); });  // menu -> title
    script::AtMs(450, [] { script::SetKey(KeyEscape, 0); });
    script::AtMs(1500, [] { script::CloseWindow(); });
    EXPECT_EQ(RunGame(), 0);
    EXPECT_TRUE(script::EndPlatformCalled());

    EXPECT_EQ(CountSoundOps(SoundPlay, TitleMusic), 2);
    // The second title wait ends with the window, and the loop goes on to the menu music.
    EXPECT_EQ(CountSoundOps(SoundPlay, MenuMusic), 2);
    EXPECT_GE(CountSoundOps(SoundStop, TitleMusic), 2);
    EXPECT_EQ(ImageDrawsOf("media/title4.png").size(), 2u);
    EXPECT_FALSE(ImageDrawsOf("media/heya.jpg").empty());
    // The title music always restarts from its beginning, looped.
    for (const auto& sound : script::Sounds()) {
        if (sound.op == script::SoundOp::Play && sound.name == TitleMusic) {
            EXPECT_EQ(sound.mode, PlayLooped);
            EXPECT_EQ(sound.fromStart, 1);
        }
    }
    // The main batch was loaded once, after the first choice, behind back.png.
    EXPECT_GT(IsLoading(g_assets.buttonHard), -1);
    EXPECT_EQ(g_mainBatchLoaded, 1);
    // Escape returns no mode: no choice sound.
    EXPECT_EQ(CountSoundOps(SoundPlay, "media/button68.mp3"), 0);
}

TEST_F(ShellTest, ChoosingAModePlaysTheChoiceSoundToItsEnd) {
    script::SetSoundLengthMs(400);
    script::ClickAt(100, 320, 240);  // title
    script::MoveMouse(320, 240);
    script::AtMs(300, [] { script::MoveMouse(100, 60); });
    script::ClickAt(350, 100, 60);  // tutorial, passed once the window closes
    script::AtMs(3000, [] { script::CloseWindow(); });
    EXPECT_EQ(RunGame(), 0);
    ASSERT_EQ(CountSoundOps(SoundPlay, "media/button68.mp3"), 1);
    for (const auto& sound : script::Sounds()) {
        if (sound.name == "media/button68.mp3") {
            EXPECT_EQ(sound.mode, PlayAndWait);
        }
    }
    // The menu music stops before the choice sound.
    long long stopMenu = -1, choice = -1;
    for (const auto& sound : script::Sounds()) {
        if (sound.op == script::SoundOp::Stop && sound.name == MenuMusic && stopMenu < 0 && choice < 0 &&
            sound.timeMs >= 350)
            stopMenu = sound.timeMs;
        if (sound.op == script::SoundOp::Play && sound.name == "media/button68.mp3") choice = sound.timeMs;
    }
    EXPECT_GE(choice, stopMenu);
    EXPECT_GE(stopMenu, 0);
}

TEST_F(ShellTest, ClosingTheWindowDuringTheFirstLoadingScreenEndsWithZero) {
    // Loading would take 1000 polls, so an end below 100 ms shows that the close at poll 5 broke
    // it off and that no later wait ran its length.
    script::SetLoadPolls(1000);
    script::AtPoll(5, [] { script::CloseWindow(); });
    EXPECT_EQ(RunGame(), 0);
    EXPECT_TRUE(script::EndPlatformCalled());
    // The title was drawn once; nothing waited.
    EXPECT_LE(ImageDrawsOf("media/title4.png").size(), 1u);
    EXPECT_LT(script::NowMs(), 100);
}

TEST_F(ShellTest, PlatformFailureReturnsMinusOneWithoutDrawing) {
    // A failed start has to return before anything is drawn, so the log stays empty.
    script::SetStartFails(true);
    EXPECT_EQ(RunGame(), -1);
    EXPECT_TRUE(script::Draws().empty());
}

// A game that cannot start says why in a box too, in the player's language:
// started from a menu or by a double click, it has no terminal for stderr.
TEST_F(ShellTest, AStartThatFailsSaysWhyInABoxInThePlayersLanguage) {
    const DataPaths saved = g_paths;
    ASSERT_EQ(LoadTranslations(KELDRUM_BINARY_DIR "/locale/en/LC_MESSAGES/keldrum.mo"), 0);
    struct Case {
        const char* what;
        std::string mediaRoot;
        int language;
        std::vector<std::string> says;
    } cases[] = {
        {"no media folder", "", LanguageJapanese, {"media が見つかりません", "/nowhere, /elsewhere"}},
        {"no media folder", "", LanguageEnglish, {"folder media", "cannot be found", "/nowhere, /elsewhere"}},
        {"the game's media, so no font or no window", dir_.path, LanguageEnglish, {"no font", "command line"}},
        // With the title picture gone: a media folder of another program.
        {"a foreign media folder", dir_.path, LanguageJapanese, {dir_.path + "/media", "1 個がありません"}},
        {"a foreign media folder", dir_.path, LanguageEnglish, {dir_.path + "/media", "lacks 1 of this game's files"}},
    };
    for (const Case& c : cases) {
        script::Reset();
        script::SetStartFails(true);
        if (std::string(c.what) == "a foreign media folder") std::remove("media/title4.png");
        g_paths.mediaRoot = c.mediaRoot;
        g_paths.looked = "/nowhere, /elsewhere";
        SetLanguage(c.language);
        EXPECT_EQ(RunGame(), -1) << c.what;
        const std::string box = script::MessageBoxText();
        EXPECT_EQ(0u, box.rfind("Keldrum\n", 0)) << c.what << ": " << box;
        for (const std::string& part : c.says) EXPECT_NE(box.find(part), std::string::npos) << c.what << ": " << box;
    }
    SetLanguage(LanguageJapanese);
    LoadTranslations("");
    g_paths = saved;
}

TEST_F(ShellTest, MissingSaveFileEndsTheGameWithStatusZero) {
    // SetUp wrote this file to the scratch folder, which is the current one, so the plain name
    // reaches it.
    std::remove("loga.gfa");
    // Gives the run a press to go on with, since a wait for input with nothing scheduled throws.
    script::ClickAt(100, 10, 10);
    // A status of 0 shows that the game ended through ExitProgram. Had RunGame simply returned,
    // the helper would give -100.
    int status = ExitStatusOf([] { RunGame(); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CountTexts("ファイルが読み込めないよ！"), 1);
}

}  // namespace
