// Start-up on a machine where the game cannot run: the real program must
// stop at once with exit status 255 (-1) and say why on stderr, instead of
// running with no window anyone can see or no text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scratch_home.h"

namespace {

struct GameRun {
    int status;
    std::string errors;
};

// Runs the game in `folder` with the environment changes given (as for
// env(1)); a game that does not stop within `seconds` is killed (status 124).
// Its stderr goes to a file, so the box a failed start shows a player
// without a terminal is kept from waiting for a click.
GameRun RunGameWith(const std::string& folder, const std::string& environment, int seconds = 30) {
    const std::string errors = folder + "/stderr.txt";
    const std::string command = "cd '" + folder + "' && env " + environment +
                                " KELDRUM_NO_MESSAGE_BOX=1 ASAN_OPTIONS=detect_leaks=0 timeout " +
                                std::to_string(seconds) + " '" KELDRUM_GAME_BINARY "' 2>'" + errors + "' >/dev/null";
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
    void SetUp() override {
        dir = MakeTempFolder("startup");
        ASSERT_NE(dir, "");
        mkdir((dir + "/media").c_str(), 0755);
        std::ofstream(dir + "/loga.gfa") << "keldrumshut00\n0\n";
    }
    void TearDown() override {
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string dir;
};

TEST_F(StartupFailure, NoDisplayEndsWithAMessage) {
    GameRun run = RunGameWith(dir, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(run.status, 255) << run.errors;
    EXPECT_NE(run.errors.find("keldrum:"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("display"), std::string::npos) << run.errors;
}

TEST_F(StartupFailure, NoFontEndsWithAMessage) {
    // fontconfig knows no face, and a folder stands where the shipped font belongs.
    mkdir((dir + "/media/VL-Gothic-Regular.ttf").c_str(), 0755);
    std::ofstream(dir + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    GameRun run =
        RunGameWith(dir, "FONTCONFIG_FILE='" + dir + "/fonts.conf' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(run.status, 255) << run.errors;
    EXPECT_NE(run.errors.find("keldrum: no font"), std::string::npos) << run.errors;
}

// The shipped font cut short (as by a broken download or copy): the game
// must not start without text. With fontconfig it takes another face and
// says why; with no other face it stops with the message of a missing font,
// naming the damage.
TEST_F(StartupFailure, ADamagedShippedFontFallsBackOrEndsWithAMessage) {
    const std::string shipped = KELDRUM_SOURCE_DIR "/media/VL-Gothic-Regular.ttf";
    std::ifstream in(shipped, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 100000u);
    std::ofstream(dir + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    for (int percent : {50, 90}) {
        std::ofstream(dir + "/media/VL-Gothic-Regular.ttf", std::ios::binary | std::ios::trunc)
            << whole.substr(0, whole.size() * percent / 100);
        GameRun fallback = RunGameWith(dir, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", 5);
        EXPECT_EQ(fallback.status, 124) << percent << "%: " << fallback.errors;  // ran until stopped
        EXPECT_NE(fallback.errors.find("keldrum: the font media/VL-Gothic-Regular.ttf is damaged"), std::string::npos)
            << percent << "%: " << fallback.errors;
        EXPECT_NE(fallback.errors.find("instead"), std::string::npos) << percent << "%: " << fallback.errors;

        GameRun none =
            RunGameWith(dir, "FONTCONFIG_FILE='" + dir + "/fonts.conf' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(none.status, 255) << percent << "%: " << none.errors;
        EXPECT_NE(none.errors.find("keldrum: no font"), std::string::npos) << percent << "%: " << none.errors;
        EXPECT_NE(none.errors.find("damaged"), std::string::npos) << percent << "%: " << none.errors;
    }
}

// Without a sound card the game plays in silence, and the sound library's
// reports of the devices it cannot find stay off the terminal.
TEST_F(StartupFailure, NoSoundCardLeavesTheTerminalQuiet) {
    GameRun run = RunGameWith(dir, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=hw:9,0", 3);
    EXPECT_EQ(run.status, 124) << run.errors;  // ran until stopped
    EXPECT_EQ(run.errors.find("ALSA lib"), std::string::npos) << run.errors;
}

}  // namespace
