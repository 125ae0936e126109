// Start-up on a machine where the game cannot run: the real program must
// stop at once with exit status 255 (-1) and say why on stderr, instead of
// running with no window anyone can see or no text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct GameRun {
    int status;
    std::string errors;
};

// Runs the game in `folder` with the environment changes given (as for
// env(1)); a game that does not stop within 30 s is killed (status 124).
GameRun RunGameWith(const std::string& folder, const std::string& environment)
{
    const std::string errors = folder + "/stderr.txt";
    const std::string command = "cd '" + folder + "' && env " + environment +
                                " ASAN_OPTIONS=detect_leaks=0 timeout 30 '" KELDRUM_GAME_BINARY "' 2>'" + errors +
                                "' >/dev/null";
    int raw = std::system(command.c_str());
    GameRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

class StartupFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/keldrum-startup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        mkdir((dir + "/media").c_str(), 0755);
        std::ofstream(dir + "/loga.gfa") << "keldrumshut00\n0\n";
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string dir;
};

TEST_F(StartupFailure, NoDisplayEndsWithAMessage)
{
    GameRun run = RunGameWith(dir, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(run.status, 255) << run.errors;
    EXPECT_NE(run.errors.find("keldrum:"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("display"), std::string::npos) << run.errors;
}

TEST_F(StartupFailure, NoFontEndsWithAMessage)
{
    // fontconfig knows no face, and a folder stands where the shipped font belongs.
    mkdir((dir + "/media/VL-Gothic-Regular.ttf").c_str(), 0755);
    std::ofstream(dir + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    GameRun run = RunGameWith(dir, "FONTCONFIG_FILE='" + dir + "/fonts.conf' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(run.status, 255) << run.errors;
    EXPECT_NE(run.errors.find("keldrum: no font"), std::string::npos) << run.errors;
}

}  // namespace
