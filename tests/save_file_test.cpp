// The save file: reading any content safely, writing the fixed format, and
// never losing the old file when a write fails.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/data_paths.h"
#include "app/files.h"
#include "app/save_file.h"
#include "platform/script_platform.h"
#include "shell_fixture.h"

namespace {

std::string Score(long long value) { return std::to_string(value); }

struct ParseCase {
    std::string text;
    int unlocked;
    int highScore;
};

TEST(SaveFileParse, ReadsAnyContentSafely) {
    const std::string unlock = UnlockMarker;
    const std::string locked = LockedMarker;
    const long long m = ScoreMultiplier;
    const ParseCase cases[] = {
        {"", 0, 0},
        {unlock + "\n0\n", 1, 0},
        {unlock + "x\n0\n", 0, 0},  // marker plus more characters
        {locked + "\n0\n", 0, 0},
        {"whatever\n" + Score(5 * m) + "\n", 0, 5},
        {locked + "\n" + Score(100 * m + 5) + "\n", 0, 100},
        {locked + "\n" + Score(30000 * m) + "\n", 0, 0},  // does not fit 32 bits
        {locked + "\n" + Score(29000 * m) + "\n", 0, 29000},
        {locked + "\n" + Score(-5 * m) + "\n", 0, 0},  // negative quotient
        {locked + "\n" + Score(-m + 1) + "\n", 0, 0},  // truncates toward zero to 0
        {locked + "\n+" + Score(7 * m) + "\n", 0, 7},
        {locked + "\n" + Score(12 * m) + "abc\n", 0, 12},  // stops at the first non-digit
        {locked + "\nabc\n", 0, 0},
        {locked + "\n99999999999999999999\n", 0, 0},  // overflows
        {"  \t" + unlock + "\r\n\r\n  " + Score(12410 * m) + "\r\n", 1, 12410},
        {unlock + " " + Score(3 * m), 1, 3},  // no final line break
        {unlock, 1, 0},                       // second word missing
    };
    for (const ParseCase& c : cases) {
        SaveData data = ParseSaveText(c.text.c_str());
        EXPECT_EQ(data.bonusUnlocked, c.unlocked) << "text: " << c.text;
        EXPECT_EQ(data.hardHighScore, c.highScore) << "text: " << c.text;
    }
}

TEST(SaveFileParse, MarkersHaveTheFixedForm) {
    for (const char* marker : {UnlockMarker, LockedMarker}) {
        std::string m = marker;
        EXPECT_EQ(m.size(), 13u);
        for (char c : m) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << m;
    }
    EXPECT_NE(std::string(UnlockMarker), std::string(LockedMarker));
    EXPECT_GE(ScoreMultiplier, 10000);
    EXPECT_LE(ScoreMultiplier, 99999);
}

class SaveFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override { dir_ = EnterScratchDir(); }
    void TearDown() override { LeaveScratchDir(dir_); }
    ScratchDir dir_;
};

TEST_F(SaveFileOnDisk, WritesBothFieldsAndReadsThemBack) {
    g_save.bonusUnlocked = 1;
    g_save.hardHighScore = 12410;
    WriteSaveFile();
    EXPECT_EQ(ReadFileText("loga.gfa"),
              std::string(UnlockMarker) + "\n" + std::to_string(12410LL * ScoreMultiplier) + "\n");
    EXPECT_FALSE(FileExists("loga.gfa.tmp"));

    g_save.bonusUnlocked = 0;
    g_save.hardHighScore = 0;
    ReadSaveFile();
    EXPECT_EQ(g_save.bonusUnlocked, 1);
    EXPECT_EQ(g_save.hardHighScore, 12410);

    g_save.bonusUnlocked = 0;
    g_save.hardHighScore = 0;
    WriteSaveFile();
    EXPECT_EQ(ReadFileText("loga.gfa"), std::string(LockedMarker) + "\n0\n");
}

TEST_F(SaveFileOnDisk, ReadResetsTheHighScoreOfAnEmptyFile) {
    WriteFileText("loga.gfa", "");
    g_save.hardHighScore = 500;
    g_save.bonusUnlocked = 1;
    ReadSaveFile();
    EXPECT_EQ(g_save.hardHighScore, 0);
    EXPECT_EQ(g_save.bonusUnlocked, 0);
}

TEST_F(SaveFileOnDisk, MissingFileShowsTheMessageWaitsForInputAndExitsWithZero) {
    script::ClickAt(500, 10, 10);
    int status = ExitStatusOf([] { ReadSaveFile(); });
    EXPECT_EQ(status, 0);
    EXPECT_GE(script::NowMs(), 500);  // waited for the click
    ASSERT_EQ(CountTexts("ファイルが読み込めないよ！"), 1);
    for (const auto& draw : script::Draws()) {
        if (draw.op == script::Op::Text) {
            EXPECT_EQ(draw.x, 100);
            EXPECT_EQ(draw.y, 100);
            EXPECT_EQ(draw.colour, MakeColor(225, 225, 225));
        }
    }
}

const char* const Message = "ファイルが読み込めないよ！";

std::string SaveText(int unlocked, long long highScore) {
    return std::string(unlocked ? UnlockMarker : LockedMarker) + "\n" + std::to_string(highScore * ScoreMultiplier) +
           "\n";
}

// Runs code in a child process, as an unprivileged user when the tests run
// as root (whom permissions do not stop); gives the exit status (-100 when
// it returned).
int ExitStatusAsUser(const std::function<void()>& code) {
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        _exit(ExitStatusOf(code) & 0xFF);
    }
    int status = 0;
    waitpid(child, &status, 0);
    int code8 = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return code8 == (-100 & 0xFF) ? -100 : code8;
}

TEST_F(SaveFileOnDisk, ReadOnlySaveIsNotReplacedAndTheOldContentStays) {
    const std::string old = SaveText(1, 9000);
    WriteFileText("loga.gfa", old);
    chmod("loga.gfa", 0444);
    g_save.bonusUnlocked = 0;
    g_save.hardHighScore = 1;
    script::ClickAt(10, 10, 10);
    EXPECT_EQ(ExitStatusOf([] { WriteSaveFile(); }), 0);
    EXPECT_EQ(CountTexts(Message), 1);
    EXPECT_EQ(ReadFileText("loga.gfa"), old);
    struct stat info;
    ASSERT_EQ(stat("loga.gfa", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_FALSE(FileExists("loga.gfa.tmp"));
}

TEST_F(SaveFileOnDisk, SymlinkedSaveWritesItsTargetAndStaysALink) {
    mkdir("saves", 0755);
    WriteFileText("saves/real.gfa", SaveText(0, 0));
    chmod("saves/real.gfa", 0600);
    ASSERT_EQ(symlink("saves/real.gfa", "loga.gfa"), 0);
    g_save.bonusUnlocked = 1;
    g_save.hardHighScore = 777;
    WriteSaveFile();
    struct stat info;
    ASSERT_EQ(lstat("loga.gfa", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadFileText("saves/real.gfa"), SaveText(1, 777));
    ASSERT_EQ(stat("saves/real.gfa", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // the player's permissions are kept
    EXPECT_FALSE(FileExists("saves/real.gfa.tmp"));
    EXPECT_FALSE(FileExists("loga.gfa.tmp"));
}

TEST_F(SaveFileOnDisk, FolderWithoutWritePermissionIsWrittenInPlace) {
    WriteFileText("loga.gfa", SaveText(0, 0));
    chmod("loga.gfa", 0666);
    chmod(".", 0555);
    g_save.bonusUnlocked = 0;
    g_save.hardHighScore = 4321;
    int status = ExitStatusAsUser([] { WriteSaveFile(); });
    chmod(".", 0755);
    EXPECT_EQ(status, -100);
    EXPECT_EQ(ReadFileText("loga.gfa"), SaveText(0, 4321));
}

// Runs the code with the size a process may give a file limited to `bytes`
// (as on a full disk, for any runner): a write past it fails.
std::function<void()> WithFileSizeLimit(rlim_t bytes, std::function<void()> code) {
    return [bytes, code] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(98);
        code();
    };
}

TEST_F(SaveFileOnDisk, NoWayToWriteShowsTheMessageAndKeepsTheFile) {
    // The folder refuses a temp file and the file cannot take the new
    // content: the old one stays whole (it was once truncated first).
    const std::string old = SaveText(1, 12);
    WriteFileText("loga.gfa", old);
    chmod("loga.gfa", 0666);
    chmod(".", 0555);
    g_save.bonusUnlocked = 1;
    g_save.hardHighScore = 12000;  // a longer second line than the old one
    script::ClickAt(10, 10, 10);
    int status = ExitStatusAsUser(WithFileSizeLimit(old.size(), [] { WriteSaveFile(); }));
    chmod(".", 0755);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFileText("loga.gfa"), old);
}

TEST_F(SaveFileOnDisk, AnotherUsersSaveInAFolderWithoutWritePermissionKeepsTheFile) {
    // Only root can hand a file to another user; the file-size case above
    // covers the same path for every runner.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the save file to another user";
    const std::string old = SaveText(1, 12);
    WriteFileText("loga.gfa", old);
    chmod("loga.gfa", 0644);  // root's, read-only for the user the code runs as
    chmod(".", 0555);
    script::ClickAt(10, 10, 10);
    int status = ExitStatusAsUser([] { WriteSaveFile(); });
    chmod(".", 0755);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFileText("loga.gfa"), old);
}

TEST_F(SaveFileOnDisk, TempNameTakenOrStaleStillWrites) {
    // A folder in the temp file's way: written in place instead.
    WriteFileText("loga.gfa", SaveText(0, 0));
    mkdir("loga.gfa.tmp", 0755);
    g_save.bonusUnlocked = 1;
    g_save.hardHighScore = 5;
    WriteSaveFile();
    EXPECT_EQ(ReadFileText("loga.gfa"), SaveText(1, 5));
    rmdir("loga.gfa.tmp");

    // A temp file left by a write that was killed: removed at start-up,
    // and out of the way of the next write.
    WriteFileText("loga.gfa.tmp", "half a sa");
    ReadSaveFile();
    EXPECT_FALSE(FileExists("loga.gfa.tmp"));
    WriteFileText("loga.gfa.tmp", "half a sa");
    g_save.hardHighScore = 6;
    WriteSaveFile();
    EXPECT_EQ(ReadFileText("loga.gfa"), SaveText(1, 6));
    EXPECT_FALSE(FileExists("loga.gfa.tmp"));
}

TEST_F(SaveFileOnDisk, AnythingButARegularFileFailsTheReadWithoutHanging) {
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"FIFO", [] { ASSERT_EQ(mkfifo("loga.gfa", 0644), 0); }},
        {"directory", [] { ASSERT_EQ(mkdir("loga.gfa", 0755), 0); }},
    };
    for (const Case& c : cases) {
        script::Reset();
        c.make();
        g_save.bonusUnlocked = 1;
        script::ClickAt(10, 10, 10);
        EXPECT_EQ(ExitStatusOf([] { ReadSaveFile(); }), 0) << c.what;
        EXPECT_EQ(CountTexts(Message), 1) << c.what;
        std::string command = "rm -rf loga.gfa";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
}

TEST_F(SaveFileOnDisk, TheMessageIsShownOnAClearedScreenAtFullOpacity) {
    // After a Hard win the screen shows the pale win picture, half faded by
    // a hover; the message must not vanish into it.
    mkdir("loga.gfa", 0755);  // cannot be written
    SetBlendMode(BlendAlpha, 40);
    script::ClickAt(10, 10, 10);
    EXPECT_EQ(ExitStatusOf([] { WriteSaveFile(); }), 0);
    const auto& draws = script::Draws();
    int clearAt = -1, textAt = -1;
    for (size_t i = 0; i < draws.size(); ++i) {
        if (draws[i].op == script::Op::Clear) clearAt = static_cast<int>(i);
        if (draws[i].op == script::Op::Text && draws[i].name == Message) textAt = static_cast<int>(i);
    }
    ASSERT_GE(textAt, 0);
    EXPECT_GE(clearAt, 0);
    EXPECT_LT(clearAt, textAt);
    EXPECT_TRUE(Shows(script::ShownPicture(), "") || !script::ShownPicture().empty());
    EXPECT_EQ(script::ShownPicture().back().name, Message);
    EXPECT_EQ(draws[textAt].blend, 255);
    EXPECT_EQ(draws[textAt].colour, MakeColor(225, 225, 225));
}

// What the game would read from the save file now (a missing file: nothing).
SaveData ReadsAs(const std::string& name) { return ParseSaveText(ReadFileText(name).c_str()); }

bool Same(SaveData a, SaveData b) { return a.bonusUnlocked == b.bonusUnlocked && a.hardHighScore == b.hardHighScore; }

int g_stepsLeft = 0;

// Kills a child process at each step of a write in turn, on every way a
// save is written: the file then holds the old save or the new one, never
// less, and the next start reads it and clears what the write left.
TEST_F(SaveFileOnDisk, AKillAtAnyStepOfAWriteLeavesTheOldSaveOrTheNew) {
    struct Case {
        const char* what;
        int inPlace;  // the folder refuses a temp file
        int fresh;    // the first run's save file, where there was none
        SaveData before, after;
    } cases[] = {
        {"beside and renamed", 0, 0, {1, 9000}, {0, 5}},
        {"in place, shorter", 1, 0, {1, 9000}, {0, 5}},
        {"in place, longer", 1, 0, {0, 0}, {1, 12410}},
        {"first run", 0, 1, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        int killed = 0;
        for (int step = 1; step < 60; ++step) {
            chmod(".", 0777);
            unlink("loga.gfa");
            if (!c.fresh) WriteFileText("loga.gfa", SaveText(c.before.bonusUnlocked, c.before.hardHighScore));
            chmod("loga.gfa", 0666);
            if (c.inPlace) chmod(".", 0555);
            g_save = c.after;
            g_stepsLeft = step;
            pid_t child = fork();
            if (child == 0) {
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
                g_fileWriteStep = [] {
                    if (--g_stepsLeft == 0) raise(SIGKILL);
                };
                int status = ExitStatusOf([&c] {
                    if (c.fresh) _exit(WriteFreshSaveFile("loga.gfa") == 0 ? 0 : 97);
                    WriteSaveFile();
                });
                _exit(status == -100 ? 0 : 96);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            chmod(".", 0777);
            const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            if (!wasKilled) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ", status " << status;
                EXPECT_EQ(ReadFileText("loga.gfa"), SaveText(c.after.bonusUnlocked, c.after.hardHighScore)) << c.what;
                break;
            }
            ++killed;
            if (c.fresh && !FileExists("loga.gfa")) continue;  // none yet: the next start writes it
            SaveData now = ReadsAs("loga.gfa");
            EXPECT_TRUE(Same(now, c.before) || Same(now, c.after))
                << c.what << ", killed at step " << step << ": '" << ReadFileText("loga.gfa") << "'";
            if (c.fresh) {
                EXPECT_EQ(ReadFileText("loga.gfa"), SaveText(0, 0)) << c.what << ", killed at step " << step;
            }
            EXPECT_EQ(ExitStatusOf([] { ReadSaveFile(); }), -100) << c.what << ", killed at step " << step;
            EXPECT_FALSE(FileExists("loga.gfa.tmp")) << c.what << ", killed at step " << step;
        }
        EXPECT_GE(killed, 3) << c.what;
    }
    g_fileWriteStep = nullptr;
}

// Each failure says on stderr what is really in the way.
TEST_F(SaveFileOnDisk, MessagesNameTheRealCause) {
    struct Case {
        const char* what;
        std::function<void()> make;
        int write;
        const char* says;
    } cases[] = {
        {"a folder read as the save", [] { mkdir("loga.gfa", 0755); }, 0, "is a folder"},
        {"a folder written as the save", [] { mkdir("loga.gfa", 0755); }, 1, "is a folder"},
        {"a FIFO as the save", [] { mkfifo("loga.gfa", 0644); }, 0, "named pipe"},
        {"a read-only save",
         [] {
             WriteFileText("loga.gfa", SaveText(0, 0));
             chmod("loga.gfa", 0444);
         },
         1, "read-only"},
        {"a read-only save in a read-only folder",
         [] {
             WriteFileText("loga.gfa", SaveText(0, 0));
             chmod("loga.gfa", 0444);
             chmod(".", 0555);
         },
         1, "read-only"},
        {"no save file", [] {}, 0, "No such file or directory"},
        {"neither HOME nor XDG_DATA_HOME", [] { g_paths.saveFile = ""; }, 0, "neither HOME nor XDG_DATA_HOME"},
    };
    for (const Case& c : cases) {
        script::Reset();
        c.make();
        script::ClickAt(10, 10, 10);
        testing::internal::CaptureStderr();
        int status = ExitStatusOf([&c] {
            if (c.write)
                WriteSaveFile();
            else
                ReadSaveFile();
        });
        std::string err = testing::internal::GetCapturedStderr();
        g_paths.saveFile = "loga.gfa";
        chmod(".", 0755);
        ASSERT_EQ(std::system("rm -rf loga.gfa"), 0);
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
        for (const char* stale : {"Resource temporarily unavailable", "Invalid argument", "''", "Success"})
            EXPECT_EQ(err.find(stale), std::string::npos) << c.what << ": " << err;
    }
}

}  // namespace
