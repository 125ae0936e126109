// The built game in a real window (Xvfb), closed on its title screen while
// its files are still loading: it ends with status 0 and prints nothing, in
// every drawing mode a player can choose with SDL_RENDER_DRIVER, and with
// status 0 too when it had to pass over a damaged font. In the sanitizer
// build the leak check runs at its end too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scratch_home.h"

namespace {

bool OnPath(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a run in a real window left: whether the window showed, the exit
// status and everything on stderr.
struct GameRun {
    bool windowShowed;
    std::string status, errors;
};

class GameEnd : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir = MakeTempFolder("end");
        ASSERT_NE(dir, "");
        std::ofstream(dir + "/loga.gfa") << "keldrumshut00\n0\n";
    }
    void TearDown() override {
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Runs the game in dir (its media/ made by the test) with the leak
    // check on, and closes it a moment after its window shows.
    GameRun CloseOnTheTitle(const std::string& renderDriver) {
        // Xvfb picks a free display itself; the game is closed as a desktop
        // closes a program (SIGTERM, which SDL turns into a quit) a moment
        // after its window shows.
        const std::string script =
            "cd '" + dir +
            "' || exit 1\n"
            "Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>display.txt 2>xvfb.txt & xvfb=$!\n"
            "for i in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done\n"
            "export DISPLAY=:$(cat display.txt)\n"
            "env -u SDL_VIDEODRIVER SDL_RENDER_DRIVER='" +
            renderDriver +
            "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 "
            "LSAN_OPTIONS=print_suppressions=0:suppressions='" KELDRUM_SOURCE_DIR
            "/tests/lsan.supp' '" KELDRUM_GAME_BINARY
            "' "
            ">/dev/null 2>stderr.txt & game=$!\n"
            "timeout 60 xdotool search --sync --onlyvisible --name '^Keldrum$' >window.txt\n"
            "sleep 1\n"
            "kill -TERM $game\n"
            "wait $game; echo $? >status.txt\n"
            "kill $xvfb; wait $xvfb 2>/dev/null\n";
        std::ofstream(dir + "/run.sh") << script;
        EXPECT_EQ(std::system(("sh '" + dir + "/run.sh'").c_str()), 0) << ReadText(dir + "/xvfb.txt");
        return {ReadText(dir + "/window.txt") != "", ReadText(dir + "/status.txt"), ReadText(dir + "/stderr.txt")};
    }
    std::string dir;
};

bool CanRunTheGame() {
#if defined(__SANITIZE_THREAD__)
    return false;  // the game under ThreadSanitizer would check the X and GL libraries too
#endif
    return OnPath("Xvfb") && OnPath("xdotool");
}

TEST_P(GameEnd, ClosingOnTheTitleWhileLoadingEndsCleanly) {
    if (!CanRunTheGame()) GTEST_SKIP() << "needs Xvfb and xdotool, and no ThreadSanitizer";
    ASSERT_EQ(symlink(KELDRUM_SOURCE_DIR "/media", (dir + "/media").c_str()), 0);
    const GameRun run = CloseOnTheTitle(GetParam());
    EXPECT_TRUE(run.windowShowed) << "no window showed within a minute";
    EXPECT_EQ(run.status, "0\n") << run.errors;
    EXPECT_EQ(run.errors, "");
}

// A damaged shipped font: the game takes a face of the system's, and what
// looking at the damaged one cost (SDL's error text of the thread that
// looked among it) is given back by the end.
TEST_F(GameEnd, ADamagedShippedFontLeavesNothingBehindAtTheEnd) {
    if (!CanRunTheGame()) GTEST_SKIP() << "needs Xvfb and xdotool, and no ThreadSanitizer";
    const std::string source = KELDRUM_SOURCE_DIR "/media";
    ASSERT_EQ(mkdir((dir + "/media").c_str(), 0755), 0);
    DIR* media = opendir(source.c_str());
    ASSERT_NE(media, nullptr);
    while (dirent* entry = readdir(media)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "VL-Gothic-Regular.ttf") continue;
        ASSERT_EQ(symlink((source + "/" + name).c_str(), (dir + "/media/" + name).c_str()), 0) << name;
    }
    closedir(media);
    // Its first bytes overwritten, as by a broken copy: the font library
    // itself is asked to read it, and refuses it.
    const std::string font = ReadText(source + "/VL-Gothic-Regular.ttf");
    ASSERT_GT(font.size(), 100000u);
    std::ofstream(dir + "/media/VL-Gothic-Regular.ttf", std::ios::binary) << std::string(4, '\0') << font.substr(4);

    const GameRun run = CloseOnTheTitle("software");
    EXPECT_TRUE(run.windowShowed) << "no window showed within a minute";
    EXPECT_EQ(run.status, "0\n") << run.errors;
    EXPECT_NE(run.errors.find("keldrum: the font media/VL-Gothic-Regular.ttf is damaged (it cannot be read"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(RenderDrivers, GameEnd, ::testing::Values("", "software", "opengl"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? info.param : "chosen_by_the_game");
                         });

}  // namespace
