// The built game in a real window (Xvfb), closed on its title screen while
// its files are still loading: it ends with status 0 and prints nothing, in
// every drawing mode a player can choose with SDL_RENDER_DRIVER. In the
// sanitizer build the leak check runs at its end too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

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

class GameEnd : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/keldrum-end-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(symlink(KELDRUM_SOURCE_DIR "/media", (dir + "/media").c_str()), 0);
        std::ofstream(dir + "/loga.gfa") << "keldrumshut00\n0\n";
    }
    void TearDown() override {
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string dir;
};

TEST_P(GameEnd, ClosingOnTheTitleWhileLoadingEndsCleanly) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the game under ThreadSanitizer would check the X and GL libraries too";
#endif
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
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
        std::string(GetParam()) +
        "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 "
        "LSAN_OPTIONS=print_suppressions=0:suppressions='" KELDRUM_SOURCE_DIR "/tests/lsan.supp' '" KELDRUM_GAME_BINARY
        "' "
        ">/dev/null 2>stderr.txt & game=$!\n"
        "timeout 60 xdotool search --sync --onlyvisible --name '^Keldrum$' >window.txt\n"
        "sleep 1\n"
        "kill -TERM $game\n"
        "wait $game; echo $? >status.txt\n"
        "kill $xvfb; wait $xvfb 2>/dev/null\n";
    std::ofstream(dir + "/run.sh") << script;
    ASSERT_EQ(std::system(("sh '" + dir + "/run.sh'").c_str()), 0) << ReadText(dir + "/xvfb.txt");
    const std::string errors = ReadText(dir + "/stderr.txt");
    EXPECT_NE(ReadText(dir + "/window.txt"), "") << "no window showed within a minute";
    EXPECT_EQ(ReadText(dir + "/status.txt"), "0\n") << errors;
    EXPECT_EQ(errors, "");
}

INSTANTIATE_TEST_SUITE_P(RenderDrivers, GameEnd, ::testing::Values("", "software", "opengl"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? info.param : "chosen_by_the_game");
                         });

}  // namespace
