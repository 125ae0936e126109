// The save file: reading any content safely, writing the fixed format, and
// never losing the old file when a write fails.
#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "app/save_file.h"
#include "script_platform.h"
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
        {unlock + "x\n0\n", 0, 0},                        // marker plus more characters
        {locked + "\n0\n", 0, 0},
        {"whatever\n" + Score(5 * m) + "\n", 0, 5},
        {locked + "\n" + Score(100 * m + 5) + "\n", 0, 100},
        {locked + "\n" + Score(30000 * m) + "\n", 0, 0},  // does not fit 32 bits
        {locked + "\n" + Score(29000 * m) + "\n", 0, 29000},
        {locked + "\n" + Score(-5 * m) + "\n", 0, 0},     // negative quotient
        {locked + "\n" + Score(-m + 1) + "\n", 0, 0},     // truncates toward zero to 0
        {locked + "\n+" + Score(7 * m) + "\n", 0, 7},
        {locked + "\n" + Score(12 * m) + "abc\n", 0, 12}, // stops at the first non-digit
        {locked + "\nabc\n", 0, 0},
        {locked + "\n99999999999999999999\n", 0, 0},      // overflows
        {"  \t" + unlock + "\r\n\r\n  " + Score(12410 * m) + "\r\n", 1, 12410},
        {unlock + " " + Score(3 * m), 1, 3},               // no final line break
        {unlock, 1, 0},                                    // second word missing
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

TEST_F(SaveFileOnDisk, FailedWriteKeepsTheOldFileWhole) {
    const std::string old = std::string(UnlockMarker) + "\n" + std::to_string(9000LL * ScoreMultiplier) + "\n";
    WriteFileText("loga.gfa", old);
    mkdir("loga.gfa.tmp", 0755);  // the temporary file cannot be created
    g_save.bonusUnlocked = 0;
    g_save.hardHighScore = 1;
    script::ClickAt(10, 10, 10);
    int status = ExitStatusOf([] { WriteSaveFile(); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CountTexts("ファイルが読み込めないよ！"), 1);
    EXPECT_EQ(ReadFileText("loga.gfa"), old);
}

}  // namespace
