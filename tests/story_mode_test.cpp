// The story tournament played through the real screens: every branch of the
// flow, the opponents' commands, Escape, the window closed, and no media.
#include <gtest/gtest.h>

#include "app/modes.h"
#include "story_driver.h"

namespace {

using namespace storytest;

const char* const kSceneMusic = "media/鞄と少年.mp3";
const char* const kMenuMusic = "media/草原の民.mp3";
const char* const kEndingMusic = "media/v05.mp3";
const char* const kTitleMusic = "media/ブラックチックアドベンチャー.mp3";

// The last line of every page of the scenes, in the order played.
std::vector<std::string> PagesOf(std::initializer_list<const Scene*> scenes) {
    std::vector<std::string> pages;
    for (const Scene* s : scenes)
        for (int i = 0; i < s->count; ++i) pages.push_back(LastLineOf(s->pages[i]));
    return pages;
}

// The last sound operation on a file.
script::SoundOp LastSoundOp(const std::string& name) {
    script::SoundOp last = script::SoundOp::Music;
    for (const auto& s : script::Sounds())
        if (s.name == name) last = s.op;
    return last;
}

class StoryMode : public ::testing::Test {
protected:
    void SetUp() override { Enter(true); }
    void TearDown() override {
        script::OnPoll(nullptr);
        script::Reset();
        LeaveScratchFolder(dir_);
    }

    void Enter(bool withMedia) {
        if (!dir_.path.empty()) LeaveScratchFolder(dir_);
        dir_ = EnterScratchFolder(SaveTextFor(0), withMedia);
        StartGameState();
        savedText_ = ReadFileText("loga.gfa");
    }

    int Run(StoryDriver& driver, long long clockSeconds = 1000) {
        driver.clockSeconds = clockSeconds;
        driver.Attach();
        int result = RunStoryMode();
        script::OnPoll(nullptr);
        return result;
    }

    ScratchFolder dir_;
    std::string savedText_;
};

TEST_F(StoryMode, WinningEveryMatchReachesTheEndingUnlocksAndSavesBeforeTheRoll) {
    StoryDriver driver;
    std::string savedAtRoll;
    driver.onPoll = [&] {
        if (savedAtRoll.empty() && !script::Sounds().empty() && script::Sounds().back().name == kTitleMusic)
            savedAtRoll = ReadFileText("loga.gfa");
    };
    EXPECT_EQ(0, Run(driver));
    EXPECT_EQ(std::vector<Outcome>(4, Outcome::Won), driver.outcomes);
    EXPECT_EQ(PagesOf({&SceneOpening, &SceneRound1Intro, &SceneRound1Won, &SceneRound2Intro, &SceneRound2Won,
                       &SceneFinalIntro, &SceneFinalWon, &SceneExtraIntro, &SceneExtraWon, &SceneEnding}),
              driver.pagesShown);
    EXPECT_TRUE(driver.cutIns.empty());  // a win in the first turn leaves no time for a command
    EXPECT_EQ(1, g_save.bonusUnlocked);
    EXPECT_EQ(0u, ReadFileText("loga.gfa").find(UnlockMarker));
    EXPECT_EQ(ReadFileText("loga.gfa"), savedAtRoll);
    for (int set = 1; set <= 4; ++set) EXPECT_EQ(1, g_opponentAssetsLoaded[set]);
    // Each match's music, the jingle of each win, the ending music stopped before the roll.
    for (const char* music : {"media/battle30.mp3", "media/battle37.mp3", "media/battle36.mp3", "media/boss08.mp3"})
        EXPECT_EQ(1, CountSounds(script::SoundOp::Play, music)) << music;
    EXPECT_EQ(4, CountSounds(script::SoundOp::Music, "media/win.mid"));
    EXPECT_EQ(script::SoundOp::Stop, LastSoundOp(kEndingMusic));
    EXPECT_EQ(script::SoundOp::Stop, LastSoundOp(kSceneMusic));
    // The score of a first-turn win with four bills.
    EXPECT_EQ(4u, TextsNamed("スコアは" + std::to_string(MatchScore(4, 1)) + "でした。").size());
}


// Escape on a won match's result screen counts as its click, and only
// that: held on into the next scene, it does not leave the story.
TEST_F(StoryMode, EscapeOnAResultScreenDoesNotAlsoLeaveTheNextPage) {
    StoryDriver driver;
    bool escaped = false;
    driver.onPoll = [&] {
        if (escaped || CountImages("media/youwin.png") == 0) return;
        escaped = true;  // before the bot's click, which then comes too late
        script::SetKey(KeyEscape, 1);
        script::AtMs(script::NowMs() + 400, [] { script::SetKey(KeyEscape, 0); });
    };
    EXPECT_EQ(0, Run(driver));
    EXPECT_TRUE(escaped);
    EXPECT_EQ(std::vector<Outcome>(4, Outcome::Won), driver.outcomes);
    EXPECT_EQ(1, g_save.bonusUnlocked);
}

// A story run in which the player never finds the CPU's number: tries clock
// readings until round 1 ends the given way.
TEST_F(StoryMode, ALostOrDrawnRound1EndsAfterPellisTaunt) {
    for (Outcome wanted : {Outcome::Lost, Outcome::Draw}) {
        SCOPED_TRACE(wanted == Outcome::Lost ? "lost" : "drawn");
        StoryDriver driver;
        int result = -2;
        for (long long clock = 2000; clock < 2100; ++clock) {
            Enter(true);
            driver = StoryDriver();
            driver.bot.strategy = Strategy::Stall;
            driver.bot.winFromTurn = 0;
            result = Run(driver, clock);
            if (driver.outcomes == std::vector<Outcome>{wanted}) break;
        }
        ASSERT_EQ(std::vector<Outcome>{wanted}, driver.outcomes);
        EXPECT_EQ(0, result);
        EXPECT_EQ(PagesOf({&SceneOpening, &SceneRound1Intro, &SceneRound1Taunt}), driver.pagesShown);
        const bool lost = wanted == Outcome::Lost;
        EXPECT_EQ(1u, ImageDrawsOf(lost ? "media/youlose.png" : "media/draw.png").size());
        EXPECT_EQ(1, CountSounds(script::SoundOp::Music, "media/lose.mid"));
        EXPECT_EQ(lost ? 0u : 1u, TextsNamed("引き分けです。18ターン以内に決着をつけましょう").size());
        if (!lost) {
            EXPECT_EQ(19, g_match.turnCount);  // drawn after the CPU's call of the 19th turn
        }
        // The scene music plays again for the taunt and stops with it; nothing is saved.
        EXPECT_EQ(script::SoundOp::Stop, LastSoundOp(kSceneMusic));
        EXPECT_EQ(script::SoundOp::Stop, LastSoundOp("media/battle30.mp3"));
        EXPECT_EQ(savedText_, ReadFileText("loga.gfa"));
        EXPECT_EQ(0, g_save.bonusUnlocked);
    }
}

TEST_F(StoryMode, ASecondRunStartsAtTheOpeningAndKeepsTheLoadedPictures) {
    StoryDriver first;
    first.escapeOnPage = LastLineOf(SceneRound1Intro.pages[1]);
    EXPECT_EQ(-1, Run(first));
    EXPECT_EQ(1, g_opponentAssetsLoaded[1]);
    EXPECT_EQ(0, g_opponentAssetsLoaded[2]);
    const int pelliCut = g_assets.pelliCut, ice = g_assets.ice;
    EXPECT_GE(pelliCut, 0);
    EXPECT_EQ(script::SoundOp::Stop, LastSoundOp(kSceneMusic));
    script::SetKey(KeyEscape, 0);

    StoryDriver second;
    second.escapeOnPage = LastLineOf(SceneRound1Intro.pages[1]);
    EXPECT_EQ(-1, Run(second));
    EXPECT_EQ(LastLineOf(SceneOpening.pages[0]), second.pagesShown.front());
    EXPECT_EQ(pelliCut, g_assets.pelliCut);  // not requested again
    EXPECT_EQ(ice, g_assets.ice);
}

TEST_F(StoryMode, EscapeLeavesTheStoryWithItsMusicStoppedAndNothingSaved) {
    struct Case {
        const char* what;
        std::function<void(StoryDriver&)> arrange;
        const char* stopped;
    };
    const Case cases[] = {
        {"opening", [](StoryDriver& d) { d.escapeOnPage = LastLineOf(SceneOpening.pages[0]); }, kSceneMusic},
        {"round 1 intro, first page",
         [](StoryDriver& d) { d.escapeOnPage = LastLineOf(SceneRound1Intro.pages[0]); }, kSceneMusic},
        {"final's secret entry",
         [](StoryDriver& d) {
             d.bot.escapeWhen = [](const Frame& f, int) {
                 return f.screen == Screen::Secret && g_match.difficulty == DifficultyHard;
             };
         },
         kMenuMusic},
        {"a turn of the extra match",
         [](StoryDriver& d) {
             d.bot.escapeWhen = [](const Frame& f, int) {
                 return f.screen == Screen::Turn && g_match.difficulty == DifficultyExtra;
             };
         },
         "media/boss08.mp3"},
        {"the ending's last page",
         [](StoryDriver& d) { d.escapeOnPage = LastLineOf(SceneEnding.pages[SceneEnding.count - 1]); },
         kEndingMusic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(true);
        StoryDriver driver;
        c.arrange(driver);
        EXPECT_EQ(-1, Run(driver));
        EXPECT_EQ(script::SoundOp::Stop, LastSoundOp(c.stopped));
        EXPECT_EQ(0, g_save.bonusUnlocked);
        EXPECT_EQ(savedText_, ReadFileText("loga.gfa"));
        EXPECT_EQ(0, CountSounds(script::SoundOp::Play, kTitleMusic));  // no credits roll
        script::SetKey(KeyEscape, 0);
    }
}

TEST_F(StoryMode, WithNoMediaAtAllTheStoryStillReachesTheEnding) {
    Enter(false);
    StoryDriver driver;
    EXPECT_EQ(0, Run(driver));
    EXPECT_EQ(std::vector<Outcome>(4, Outcome::Won), driver.outcomes);
    EXPECT_EQ(LastLineOf(SceneEnding.pages[SceneEnding.count - 1]), driver.pagesShown.back());
    EXPECT_EQ(1, g_save.bonusUnlocked);
}

// The window closed at any poll: a match ends the program with status 1;
// scene pages pass and the next match ends it; once the extra match is won
// the ending passes, the save is written and the roll ends the program.
TEST_F(StoryMode, ClosingTheWindowAnywhereEndsTheProgram) {
    auto arrange = [](StoryDriver& driver) {
        StartGameState();
        driver.bot.strategy = Strategy::Stall;
        driver.bot.winFromTurn = 6;
        driver.clockSeconds = 3000;
        driver.Attach();
        LoadOpponentImageSet(2);
    };
    struct Case {
        const char* what;
        std::function<int()> run;
        std::function<bool(const Frame&, int)> escapeWhen;  // where the probe run stops
    };
    const Case cases[] = {
        {"the scenes before round 1", [] { return RunStoryMode(); },
         [](const Frame& f, int) { return f.screen == Screen::Secret; }},
        {"a match against Velka", [] { return static_cast<int>(RunStoryMatch(kStoryOpponents[1])); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoryDriver probe;
        arrange(probe);
        probe.bot.escapeWhen = c.escapeWhen;
        c.run();
        script::SetKey(KeyEscape, 0);
        const long long polls = script::PollCount();
        ASSERT_GT(polls, 20);
        for (long long at = 1; at <= polls; ++at) {
            StoryDriver driver;
            arrange(driver);
            script::AtPoll(at, [] { script::CloseWindow(); });
            const int status = ExitStatusOf([&] { c.run(); });
            script::OnPoll(nullptr);
            if (status == -100) {
                // Closed after the match's last check: only its result was left to draw.
                EXPECT_NE(OutcomeRunning, g_match.matchOutcome) << "closed at poll " << at;
            } else {
                EXPECT_EQ(1, status) << "closed at poll " << at;
                EXPECT_TRUE(script::EndPlatformCalled());
            }
            EXPECT_EQ(savedText_, ReadFileText("loga.gfa"));
        }
    }
}

TEST_F(StoryMode, ClosingTheWindowInTheEndingStillUnlocksAndSaves) {
    StoryDriver driver;
    driver.onPoll = [] {
        if (!script::WindowClosed() && !script::Sounds().empty() && script::Sounds().back().name == kEndingMusic)
            script::CloseWindow();
    };
    driver.Attach();
    EXPECT_EQ(1, ExitStatusOf([] { RunStoryMode(); }));
    EXPECT_EQ(0u, ReadFileText("loga.gfa").find(UnlockMarker));
    EXPECT_EQ(1, CountSounds(script::SoundOp::Play, kTitleMusic));  // the roll started
}

}  // namespace
