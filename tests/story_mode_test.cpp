// The story tournament played through the real screens: every branch of the
// flow, the opponents' commands, Escape, the window closed, and no media.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <deque>

#include "app/data_paths.h"
#include "app/modes.h"
#include "story/story_progress.h"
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

// The gamepad alone plays the story through: A pages the scenes on, and
// the focus goes to every button the matches need.
TEST_F(StoryMode, APadAloneWinsEveryMatchAndReachesTheEnding) {
    StoryDriver driver;
    driver.bot.usePad = true;
    EXPECT_EQ(0, Run(driver));
    EXPECT_FALSE(driver.bot.gaveUp);
    EXPECT_EQ(std::vector<Outcome>(4, Outcome::Won), driver.outcomes);
    EXPECT_EQ(PagesOf({&SceneOpening, &SceneRound1Intro, &SceneRound1Won, &SceneRound2Intro, &SceneRound2Won,
                       &SceneFinalIntro, &SceneFinalWon, &SceneExtraIntro, &SceneExtraWon, &SceneEnding}),
              driver.pagesShown);
    EXPECT_EQ(1, g_save.bonusUnlocked);
    EXPECT_TRUE(script::PadPointing());  // the mouse never moved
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

// The story's result screens offer the review as VS's do: V there shows the
// match's own turns, and the result comes back to be clicked on.
TEST_F(StoryMode, VOnAResultScreenShowsTheMatchsReview) {
    StoryDriver driver;
    driver.Attach();
    int stage = 0, idle = 0;
    long long askedAt = 0;
    bool reviewed = false;
    script::OnPoll([&] {
        if (stage == 0 && CountImages("media/youwin.png") > 0) stage = 1;
        if (stage == 0 || stage >= 6) return driver.OnPoll();
        if (stage == 1 && ++idle > 3) {  // the result waits by now
            script::SetKey(KeyV, 1);
            stage = 2;
        } else if (stage == 2) {
            script::SetKey(KeyV, 0);
            askedAt = script::NowMs();
            stage = 3;
        } else if (stage == 3 && CountTexts("対戦の振り返り") > 0) {
            reviewed = true;
            script::SetKey(KeyReturn, 1);
            stage = 4;
        } else if (stage == 3 && script::NowMs() > askedAt + 5000) {
            stage = 6;  // no review: the driver goes on
        } else if (stage == 4) {
            script::SetKey(KeyReturn, 0);
            stage = 5;
        } else if (stage == 5 && CountImages("media/youwin.png") == 2) {
            stage = 6;  // drawn again: the driver clicks it away
        }
    });
    EXPECT_EQ(0, RunStoryMode());
    script::OnPoll(nullptr);
    EXPECT_TRUE(reviewed);
    EXPECT_EQ(std::vector<Outcome>(4, Outcome::Won), driver.outcomes);
    EXPECT_GT(CountTexts("3-0"), 0);                    // the winning call's row
    EXPECT_EQ(4 + 1, CountImages("media/review.png"));  // on every result, once more after the review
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
        {"round 1 intro, first page", [](StoryDriver& d) { d.escapeOnPage = LastLineOf(SceneRound1Intro.pages[0]); },
         kSceneMusic},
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
         [](StoryDriver& d) { d.escapeOnPage = LastLineOf(SceneEnding.pages[SceneEnding.count - 1]); }, kEndingMusic},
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
// What a run closed at one poll came to.
struct ClosedRun {
    long long poll = 0;  // where the window was closed
    int status = 0;      // exit status, -100 when the run returned
    bool endCalled = false;
    int outcome = 0;  // the match's outcome at the end
    bool saveKept = false;
    bool reported = false;  // false: the copy died without a word
};

struct StopRun {};

// Plays `run` once with the driver arranged by `arrange`, and at every poll
// up to `polls` forks: the copy closes the window right there, as a run
// closed at that poll from its start would be, plays on to its end and
// reports; the original goes on to the next poll meanwhile. So each close
// costs only what follows it.
std::vector<ClosedRun> CloseAtEveryPoll(long long polls, const std::function<void(StoryDriver&)>& arrange,
                                        const std::function<int()>& run, const std::string& savedText) {
    struct Copy {
        pid_t pid;
        int from;  // the read end of its report
        long long poll;
    };
    std::vector<ClosedRun> results;
    std::deque<Copy> running;
    auto collect = [&] {
        Copy copy = running.front();
        running.pop_front();
        ClosedRun result;
        if (read(copy.from, &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = ClosedRun();
        result.poll = copy.poll;
        close(copy.from);
        int status = 0;
        waitpid(copy.pid, &status, 0);
        results.push_back(result);
    };
    StoryDriver driver;
    arrange(driver);
    long long lastPoll = 0;  // of the previous callback (polls made inside one run none)
    int reportTo = -1;       // in a copy: where its result goes
    script::OnPoll([&] {
        if (reportTo < 0) {
            if (lastPoll >= polls) throw StopRun{};
            lastPoll = script::PollCount();
            int channel[2];
            if (pipe(channel) != 0) throw std::runtime_error("pipe failed");
            std::fflush(nullptr);
            const pid_t child = fork();
            if (child < 0) throw std::runtime_error("fork failed");
            if (child == 0) {
                close(channel[0]);
                for (const Copy& other : running) close(other.from);
                reportTo = channel[1];
                script::CloseWindow();
            } else {
                close(channel[1]);
                running.push_back(Copy{child, channel[0], lastPoll});
                if (running.size() > 3) collect();
            }
        }
        driver.OnPoll();
    });
    int status = -100;
    try {
        status = ExitStatusOf([&] { run(); });
    } catch (const StopRun&) {
    } catch (...) {
        if (reportTo >= 0) _exit(3);
        throw;
    }
    if (reportTo >= 0) {
        ClosedRun copy;
        copy.status = status;
        copy.endCalled = script::EndPlatformCalled();
        copy.outcome = g_match.matchOutcome;
        copy.saveKept = ReadFileText("loga.gfa") == savedText;
        copy.reported = true;
        const bool sent = write(reportTo, &copy, sizeof copy) == static_cast<ssize_t>(sizeof copy);
        _exit(sent ? 0 : 4);
    }
    while (!running.empty()) collect();
    script::OnPoll(nullptr);
    return results;
}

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
        const std::vector<ClosedRun> closes = CloseAtEveryPoll(polls, arrange, c.run, savedText_);
        ASSERT_FALSE(closes.empty());
        EXPECT_GE(closes.back().poll, polls);  // every poll up to the probe's last is covered
        for (const ClosedRun& r : closes) {
            ASSERT_TRUE(r.reported) << "the run closed at poll " << r.poll << " died";
            if (r.status == -100) {
                // Closed after the match's last check: only its result was left to draw.
                EXPECT_NE(OutcomeRunning, r.outcome) << "closed at poll " << r.poll;
            } else {
                EXPECT_EQ(1, r.status) << "closed at poll " << r.poll;
                EXPECT_TRUE(r.endCalled) << "closed at poll " << r.poll;
            }
            EXPECT_TRUE(r.saveKept) << "closed at poll " << r.poll;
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

// ---- starting again from a lost match ---------------------------------------------

class StoryContinue : public StoryMode {
protected:
    void SetUp() override {
        StoryMode::SetUp();
        savedPaths_ = g_paths;
        g_paths.settingsFile = "config/keldrum/settings";  // the folder does not exist yet
    }
    void TearDown() override {
        g_paths = savedPaths_;
        StoryMode::TearDown();
    }
    DataPaths savedPaths_;
};

TEST(StoryProgressText, OnlyAMatchFromOneToFourCounts) {
    const std::pair<const char*, int> cases[] = {
        {"match=3\n", 3},   {"# comment\nmatch=4", 4},
        {"match=2\r\n", 2}, {"match=1\nmatch=3\n", 3},
        {"match=5\n", 0},   {"match=0\n", 0},
        {"match=-1\n", 0},  {"match= 2\n", 0},
        {"match=22\n", 0},  {"", 0},
        {"garbage", 0},     {nullptr, 0},
    };
    for (const auto& [text, match] : cases)
        EXPECT_EQ(match, ParseStoryProgressText(text).lostMatch) << (text ? text : "null");
}

// The extra match lost after three wins: the next run (a new program run,
// reading the file) offers its intro, and winning from there finishes the
// story and forgets the progress.
TEST_F(StoryContinue, LosingTheExtraMatchLetsTheNextRunStartAtItsIntro) {
    StoryDriver first;
    first.onPoll = [&first] {
        if (g_match.difficulty == DifficultyExtra) {
            first.bot.strategy = Strategy::Stall;
            first.bot.winFromTurn = 0;
        }
    };
    EXPECT_EQ(0, Run(first));
    ASSERT_EQ(4u, first.outcomes.size());
    EXPECT_NE(Outcome::Won, first.outcomes[3]);
    EXPECT_EQ(4, g_storyProgress.lostMatch);
    const std::string text = ReadFileText("config/keldrum/story-progress");
    EXPECT_NE(std::string::npos, text.find("match=4\n")) << text;
    EXPECT_FALSE(Exists("config/keldrum/story-progress.tmp"));
    EXPECT_EQ(0, g_save.bonusUnlocked);

    // The next program run.
    StartGameState();
    g_storyProgress = ReadStoryProgressFile(StoryProgressPath());
    ASSERT_EQ(4, g_storyProgress.lostMatch);
    // Over つづきから for its hint, then its key (the story bot lets go of
    // any mouse button it did not press itself).
    script::MoveMouse(150, 135);
    script::AtMs(500, [] { script::SetKey(KeyDigit0 + 2, 1); });
    script::AtMs(600, [] { script::SetKey(KeyDigit0 + 2, 0); });
    StoryDriver second;
    EXPECT_EQ(0, Run(second));
    EXPECT_FALSE(ImageDrawsOf("media/storyretry.png").empty());
    EXPECT_FALSE(TextsNamed("初代チャンピオン戦（vs Wenna）から始めます").empty());
    EXPECT_EQ(std::vector<Outcome>{Outcome::Won}, second.outcomes);
    EXPECT_EQ(PagesOf({&SceneExtraIntro, &SceneExtraWon, &SceneEnding}), second.pagesShown);
    EXPECT_EQ(1, g_save.bonusUnlocked);
    EXPECT_EQ(0, g_storyProgress.lostMatch);
    EXPECT_NE(std::string::npos, ReadFileText("config/keldrum/story-progress").find("match=0\n"));
}

// What the start choice leads to, with round 2 lost before; without a lost
// match there is no choice at all and the run starts as it always did.
TEST_F(StoryContinue, TheStartChoiceLeadsToTheOpeningOrTheLostMatchsIntro) {
    struct Case {
        const char* what;
        int lostMatch;
        int key;      // 0: none, else the button's key (1 or 2)
        bool escape;  // Escape on the choice screen
        int result;
        std::string firstPage;  // "" none
        bool choiceShown;
    };
    const Case cases[] = {
        {"from the start", 2, 1, false, -1, LastLineOf(SceneOpening.pages[0]), true},
        {"continue", 2, 2, false, -1, LastLineOf(SceneRound2Intro.pages[0]), true},
        {"escape", 2, 0, true, -1, "", true},
        {"nothing lost", 0, 0, false, -1, LastLineOf(SceneOpening.pages[0]), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(true);
        g_storyProgress.lostMatch = c.lostMatch;
        if (c.key) {
            script::AtMs(500, [k = c.key] { script::SetKey(KeyDigit0 + k, 1); });
            script::AtMs(600, [k = c.key] { script::SetKey(KeyDigit0 + k, 0); });
        }
        if (c.escape) script::AtMs(500, [] { script::SetKey(KeyEscape, 1); });
        StoryDriver driver;
        driver.escapeOnPage = c.firstPage;  // leave at the first page
        EXPECT_EQ(c.result, Run(driver));
        EXPECT_EQ(c.firstPage.empty() ? 0u : 1u, driver.pagesShown.size());
        if (!c.firstPage.empty() && !driver.pagesShown.empty()) {
            EXPECT_EQ(c.firstPage, driver.pagesShown[0]);
        }
        EXPECT_EQ(c.choiceShown, !ImageDrawsOf("media/storyfirst.png").empty());
        EXPECT_EQ(c.lostMatch, g_storyProgress.lostMatch);  // choosing changes nothing
        if (c.key == 2) {
            EXPECT_EQ(1, g_opponentAssetsLoaded[2]);  // Velka's pictures, which a round 1 win would have loaded
        }
        script::SetKey(KeyEscape, 0);
    }
}

// A progress file that cannot be written: said on stderr, the progress is
// kept for this run all the same.
TEST_F(StoryContinue, AnUnwritableProgressFileIsReportedAndKeptInMemory) {
    WriteFileText("config", "a file where the folder should be");
    testing::internal::CaptureStderr();
    RememberLostMatch(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("cannot write the story progress file config/keldrum/story-progress")) << err;
    EXPECT_EQ(3, g_storyProgress.lostMatch);
    RememberLostMatch(2);  // not further than round 3
    EXPECT_EQ(3, g_storyProgress.lostMatch);
}

// A FIFO where the progress file or its temporary file should be is neither
// waited on nor written through: the file is then written in place.
TEST_F(StoryContinue, AFifoInPlaceOfTheProgressFileNeverHangs) {
    ASSERT_EQ(0, WriteStoryProgressFile(StoryProgressPath(), StoryProgress{2}));
    std::remove("config/keldrum/story-progress");
    ASSERT_EQ(0, mkfifo("config/keldrum/story-progress", 0644));
    EXPECT_EQ(0, ReadStoryProgressFile(StoryProgressPath()).lostMatch);
    std::remove("config/keldrum/story-progress");
    ASSERT_EQ(0, mkfifo("config/keldrum/story-progress.tmp", 0644));
    EXPECT_EQ(0, WriteStoryProgressFile(StoryProgressPath(), StoryProgress{3}));  // in place
    EXPECT_EQ(3, ReadStoryProgressFile(StoryProgressPath()).lostMatch);
}
