// The desktop launch: command-line options, where media, the save file and
// the settings are found, the first run's save file, and the remembered
// full-screen and mute choices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/assets.h"
#include "app/command_line.h"
#include "app/data_paths.h"
#include "app/game.h"
#include "app/records.h"
#include "app/save_file.h"
#include "app/settings.h"
#include "platform/script_platform.h"
#include "story/story_progress.h"
#include "shell_fixture.h"

namespace {

// An environment variable set for one scope.
struct ScopedVariable {
    std::string name;
    bool had;
    std::string old;
    ScopedVariable(const char* n, const std::string& value) : name(n) {
        const char* current = std::getenv(n);
        had = current != nullptr;
        if (had) old = current;
        setenv(n, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = EnterScratchDir();
        savedPaths_ = g_paths;
        g_settings = PlayerSettings{0, 0};
    }
    void TearDown() override {
        g_paths = savedPaths_;
        g_settings = PlayerSettings{0, 0};
        script::Reset();
        LeaveScratchDir(dir_);
    }

    // The inputs of a run from `cwd` inside the scratch folder, with XDG
    // folders in it too.
    PathInputs Inputs(const std::string& cwd) const {
        PathInputs in;
        in.workingDir = dir_.path + "/" + cwd;
        in.programDir = dir_.path + "/prefix/bin";
        in.installedDataDir = dir_.path + "/built-in";
        in.xdgDataHome = dir_.path + "/data";
        in.xdgConfigHome = dir_.path + "/config";
        in.home = dir_.path + "/home";
        return in;
    }

    static void MakeFolder(const std::string& path) {
        std::string command = "mkdir -p '" + path + "'";
        ASSERT_EQ(0, std::system(command.c_str()));
    }

    ScratchDir dir_;
    DataPaths savedPaths_;
};

TEST_F(Desktop, CommandLineOptions) {
    struct Case {
        std::vector<const char*> args;
        int action, fullscreen;
        const char* dataDir;
    } cases[] = {
        {{}, LaunchPlay, -1, ""},
        {{"--fullscreen"}, LaunchPlay, 1, ""},
        {{"--fullscreen", "--windowed"}, LaunchPlay, 0, ""},
        {{"--data-dir", "/opt/k"}, LaunchPlay, -1, "/opt/k"},
        {{"--data-dir=rel/dir", "--fullscreen"}, LaunchPlay, 1, "rel/dir"},
        {{"--help"}, LaunchHelp, -1, ""},
        {{"--windowed", "-h"}, LaunchHelp, 0, ""},
        {{"--version"}, LaunchVersion, -1, ""},
        {{"--data-dir"}, LaunchBadUsage, -1, ""},
        {{"--data-dir="}, LaunchBadUsage, -1, ""},
        {{"--fulscreen"}, LaunchBadUsage, -1, ""},
        {{"game.txt"}, LaunchBadUsage, -1, ""},
        {{"--daily-date", "2026-12-16"}, LaunchPlay, -1, ""},
        {{"--daily-date=2024-02-29", "--windowed"}, LaunchPlay, 0, ""},
        {{"--daily-date"}, LaunchBadUsage, -1, ""},
        {{"--daily-date", "2026-02-30"}, LaunchBadUsage, -1, ""},
        {{"--daily-date=16/12/2026"}, LaunchBadUsage, -1, ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"keldrum"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string what = argv.size() > 1 ? argv[1] : "(none)";
        CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(c.action, line.action) << what;
        if (c.action == LaunchBadUsage) {
            EXPECT_FALSE(line.error.empty()) << what;
            continue;
        }
        if (c.action == LaunchPlay) {
            EXPECT_EQ(c.fullscreen, line.fullscreen) << what;
        }
        EXPECT_EQ(c.dataDir, line.dataDir) << what;
        const bool daily = what.rfind("--daily-date", 0) == 0;
        EXPECT_EQ(daily ? (what.size() > 13 ? what.substr(13) : std::string(argv[2])) : std::string(), line.dailyDate)
            << what;
    }
}

TEST_F(Desktop, HelpVersionAndBadOptionsEndWithoutStartingTheGame) {
    // A --data-dir that names nothing or a file stops too, rather than play
    // from the working folder.
    WriteFileText("a-file", "not a folder");
    struct Case {
        std::string arg;
        int status;
        const char* said;  // on stderr, for a status of 2
    } cases[] = {
        {"--help", 0, ""},
        {"--version", 0, ""},
        {"--bogus", 2, "'--bogus'"},
        {"--data-dir=" + dir_.path + "/none", 2, "/none: no such folder"},
        {"--data-dir=" + dir_.path + "/a-file", 2, "/a-file: not a folder"},
    };
    for (const Case& c : cases) {
        const char* argv[] = {"keldrum", c.arg.c_str()};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.status, RunProgram(2, argv)) << c.arg;
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        if (c.arg == "--help") {
            EXPECT_NE(std::string::npos, out.find("Usage: keldrum")) << out;
            EXPECT_NE(std::string::npos, out.find("使い方")) << out;
            EXPECT_NE(std::string::npos, out.find("--data-dir DIR")) << out;
            // The English half fits a terminal of 80 columns.
            std::istringstream english(out.substr(0, out.find("使い方")));
            for (std::string line; std::getline(english, line);) EXPECT_LT(line.size(), 80u) << line;
        }
        if (c.arg == "--version") {
            EXPECT_EQ("keldrum " + std::string(GameVersion) + "\n", out);
        }
        if (c.status == 2) {
            EXPECT_NE(std::string::npos, err.find(c.said)) << err;
        }
        EXPECT_EQ(0u, script::Draws().size()) << c.arg;
    }
}

TEST_F(Desktop, WhereMediaAndTheSaveFileAreFound) {
    MakeFolder(dir_.path + "/own/media");
    WriteFileText("own/loga.gfa", "x");
    MakeFolder(dir_.path + "/media-only/media");
    MakeFolder(dir_.path + "/elsewhere");
    MakeFolder(dir_.path + "/prefix/share/keldrum/media");
    MakeFolder(dir_.path + "/given/media");
    const std::string userSave = dir_.path + "/data/keldrum/loga.gfa";

    struct Case {
        const char* what;
        const char* cwd;
        const char* dataDir;
        std::string mediaRoot, saveFile;
        int ownFolder;
    } cases[] = {
        {"the game's own folder, as it always ran", "own", "", dir_.path + "/own", "loga.gfa", 1},
        {"media but no save file", "media-only", "", dir_.path + "/media-only", userSave, 0},
        {"installed beside the program", "elsewhere", "", dir_.path + "/prefix/share/keldrum", userSave, 0},
        {"--data-dir, relative", "own", "../given", dir_.path + "/own/../given", userSave, 0},
        {"--data-dir without media", "elsewhere", "/nowhere", "", userSave, 0},
    };
    for (const Case& c : cases) {
        PathInputs in = Inputs(c.cwd);
        in.dataDir = c.dataDir;
        DataPaths paths = ResolveDataPaths(in);
        EXPECT_EQ(c.mediaRoot, paths.mediaRoot) << c.what;
        EXPECT_EQ(c.saveFile, paths.saveFile) << c.what;
        EXPECT_EQ(c.ownFolder, paths.ownFolder) << c.what;
        EXPECT_EQ(dir_.path + "/config/keldrum/settings", paths.settingsFile) << c.what;
    }

    // Nothing installed: the built-in folder is the last one tried, and the
    // message names every folder looked in.
    PathInputs in = Inputs("elsewhere");
    in.programDir = "";
    DataPaths none = ResolveDataPaths(in);
    EXPECT_EQ("", none.mediaRoot);
    EXPECT_EQ(dir_.path + "/elsewhere, " + dir_.path + "/built-in", none.looked);
    MakeFolder(dir_.path + "/built-in/media");
    EXPECT_EQ(dir_.path + "/built-in", ResolveDataPaths(in).mediaRoot);

    // XDG folders that are not absolute are ignored for the home defaults.
    in.xdgDataHome = "relative/data";
    in.xdgConfigHome = "";
    DataPaths homeDefaults = ResolveDataPaths(in);
    EXPECT_EQ(dir_.path + "/home/.local/share/keldrum/loga.gfa", homeDefaults.saveFile);
    EXPECT_EQ(dir_.path + "/home/.config/keldrum/settings", homeDefaults.settingsFile);

    // The system's own folder for the player's files (Windows' application
    // data) holds the save file and the settings, whatever XDG says; the
    // program's folder holding media/ still wins over it as the game's own.
    in.userFolder = dir_.path + "/appdata/Keldrum/";
    DataPaths windows = ResolveDataPaths(in);
    EXPECT_EQ(dir_.path + "/appdata/Keldrum/loga.gfa", windows.saveFile);
    EXPECT_EQ(dir_.path + "/appdata/Keldrum/settings", windows.settingsFile);
    EXPECT_EQ(dir_.path + "/built-in", windows.mediaRoot);
    in.workingDir = dir_.path + "/own";
    EXPECT_EQ("loga.gfa", ResolveDataPaths(in).saveFile);
}

// The records and the story's progress lie beside the save file and the
// settings, in whatever form the system writes its folders: Windows gives
// the application-data folder with backslashes, and takes either slash.
TEST_F(Desktop, FilesBesideOthersKeepTheirFolderInEitherSeparator) {
    const char* const Windows = "/\\";
    struct Case {
        const char* path;
        const char* separators;
        const char* beside;
    } cases[] = {
        {"C:\\Users\\ann\\AppData\\Roaming\\Keldrum\\loga.gfa", Windows,
         "C:\\Users\\ann\\AppData\\Roaming\\Keldrum\\records.sqlite3"},
        {"C:/Users/ann/AppData/Roaming/Keldrum/loga.gfa", Windows,
         "C:/Users/ann/AppData/Roaming/Keldrum/records.sqlite3"},
        {"C:\\Users\\ann/Keldrum\\loga.gfa", Windows, "C:\\Users\\ann/Keldrum\\records.sqlite3"},
        {"\\\\server\\share\\Keldrum\\loga.gfa", Windows, "\\\\server\\share\\Keldrum\\records.sqlite3"},
        {"C:\\loga.gfa", Windows, "C:\\records.sqlite3"},
        {"loga.gfa", Windows, "records.sqlite3"},
        {"/home/ann/.local/share/keldrum/loga.gfa", "/", "/home/ann/.local/share/keldrum/records.sqlite3"},
        {"/loga.gfa", "/", "/records.sqlite3"},
        {"loga.gfa", "/", "records.sqlite3"},
        // A backslash is a letter of a name where only '/' separates.
        {"/home/ann/odd\\name", "/", "/home/ann/records.sqlite3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.beside, FileBeside(c.path, "records.sqlite3", c.separators)) << c.path;

    EXPECT_EQ(dir_.path + "/data/keldrum/records.sqlite3", RecordsPathBesideSave(dir_.path + "/data/keldrum/loga.gfa"));
    EXPECT_EQ("records.sqlite3", RecordsPathBesideSave("loga.gfa"));
    g_paths.settingsFile = dir_.path + "/config/keldrum/settings";
    EXPECT_EQ(dir_.path + "/config/keldrum/story-progress", StoryProgressPath());
    g_paths.settingsFile = "";
    EXPECT_EQ("", StoryProgressPath());
}

TEST_F(Desktop, FirstRunWritesAFreshSaveFileAndKeepsAnExistingOne) {
    MakeFolder(dir_.path + "/game/media");
    for (const std::string& name : ShellMediaNames()) WriteFileText("game/media/" + name, "x");
    PathInputs in = Inputs("elsewhere");
    in.dataDir = dir_.path + "/game";
    DataPaths paths = ResolveDataPaths(in);

    testing::internal::CaptureStderr();
    ASSERT_EQ(0, SetUpDataPaths(paths));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    EXPECT_EQ(dir_.path + "/game", cwd);  // media/ is read from here
    EXPECT_EQ(std::string(LockedMarker) + "\n0\n", ReadFileText(paths.saveFile));
    struct stat info;
    ASSERT_EQ(0, stat((dir_.path + "/data/keldrum").c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777u);

    ReadSaveFile();
    EXPECT_EQ(0, g_save.bonusUnlocked);
    EXPECT_EQ(0, g_save.hardHighScore);
    g_save.bonusUnlocked = 1;
    g_save.hardHighScore = 120;
    WriteSaveFile();
    std::string written = ReadFileText(paths.saveFile);

    // A second run keeps what the first one saved.
    ASSERT_EQ(0, SetUpDataPaths(paths));
    EXPECT_EQ(written, ReadFileText(paths.saveFile));
    ReadSaveFile();
    EXPECT_EQ(1, g_save.bonusUnlocked);
    EXPECT_EQ(120, g_save.hardHighScore);
}

TEST_F(Desktop, ProblemsAreNamedOnStderr) {
    // No media anywhere: the folders looked in are named, and the game goes on.
    PathInputs in = Inputs("elsewhere");
    MakeFolder(in.workingDir);
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, SetUpDataPaths(ResolveDataPaths(in)));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("no folder 'media' in " + in.workingDir)) << err;
    EXPECT_NE(std::string::npos, err.find("--data-dir")) << err;

    // A media folder that lacks files: each is named with the folder, up to a few.
    MakeFolder(dir_.path + "/thin/media");
    for (const std::string& name : ShellMediaNames())
        if (name != "heya.jpg") WriteFileText("thin/media/" + name, "x");
    in.dataDir = dir_.path + "/thin";
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, SetUpDataPaths(ResolveDataPaths(in)));
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ("keldrum: cannot find the media file 'heya.jpg' in the folder " + dir_.path + "/thin/media\n", err);
    in.dataDir = dir_.path + "/elsewhere";  // holds no media at all
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, SetUpDataPaths(ResolveDataPaths(in)));
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("no folder 'media' in " + dir_.path + "/elsewhere")) << err;
    in.dataDir = "";

    // A save folder that cannot be made: the save file and its folder are named.
    WriteFileText(dir_.path + "/blocked", "a file where a folder should be");
    in.xdgDataHome = dir_.path + "/blocked";
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, SetUpDataPaths(ResolveDataPaths(in)));
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("save file 'loga.gfa' in the folder " + dir_.path + "/blocked/keldrum"))
        << err;

    // ... and reading it then fails with the game's own screen, and a line on stderr.
    script::ClickAt(script::NowMs() + 10, 0, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, ExitStatusOf([] { ReadSaveFile(); }));
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("for reading")) << err;
    EXPECT_EQ(1, CountTexts("ファイルが読み込めないよ！"));
}

TEST_F(Desktop, SettingsTextGivesDefaultsForAnythingUnreadable) {
    struct Case {
        const char* what;
        const char* text;
        int fullscreen, muted;
    } cases[] = {
        {"empty", "", 0, 0},
        {"both on", "fullscreen=1\nmute=1\n", 1, 1},
        {"spaces, CRLF and a comment", "# kept\r\n  fullscreen = 1 \r\nmute=0\r\n", 1, 0},
        {"only one line", "mute=1", 0, 1},
        {"garbage", "\x01\xff=1\nfullscreen=yes\nmute=2\n=1\nfullscreen", 0, 0},
        {"unknown names", "volume=1\nfull=1\n", 0, 0},
    };
    for (const Case& c : cases) {
        PlayerSettings s = ParseSettingsText(c.text);
        EXPECT_EQ(c.fullscreen, s.fullscreen) << c.what;
        EXPECT_EQ(c.muted, s.muted) << c.what;
    }
    PlayerSettings missing = ReadSettingsFile(dir_.path + "/no/such/settings");
    EXPECT_EQ(0, missing.fullscreen);
    EXPECT_EQ(0, missing.muted);
}

// The game starts with the remembered choices, and F11 / M write them at once,
// making the folders; the command line wins over the file.
TEST_F(Desktop, ChoicesAreRememberedBetweenRuns) {
    WriteShellMediaPlaceholders();
    WriteFileText("loga.gfa", std::string(LockedMarker) + "\n0\n");
    const std::string settings = dir_.path + "/config/keldrum/settings";
    g_paths = DataPaths{dir_.path, "loga.gfa", settings, "", 1};

    auto run = [](const std::function<void()>& during) {
        script::Reset();
        ResetAssets();
        script::AtMs(50, during);
        script::AtMs(100, [] { script::CloseWindow(); });
        EXPECT_EQ(0, RunGame());
    };
    g_settings = ReadSettingsFile(settings);
    run([] {
        EXPECT_EQ(0, IsFullscreen());
        EXPECT_EQ(0, IsMuted());
        script::PressFullscreenKey();
        script::PressMuteKey();
    });
    PlayerSettings both = ReadSettingsFile(settings);
    EXPECT_EQ(1, both.fullscreen);
    EXPECT_EQ(1, both.muted);
    EXPECT_EQ("media/keldrum-icon.png", script::WindowIcon());

    g_settings = ReadSettingsFile(settings);
    run([] {
        EXPECT_EQ(1, IsFullscreen());
        EXPECT_EQ(1, IsMuted());
        script::PressMuteKey();
    });
    PlayerSettings kept = ReadSettingsFile(settings);
    EXPECT_EQ(1, kept.fullscreen);
    EXPECT_EQ(0, kept.muted);

    // --windowed for this run only. The save file and settings of a run with
    // --data-dir are the XDG ones: here in the scratch folder.
    ScopedVariable data("XDG_DATA_HOME", dir_.path + "/data");
    ScopedVariable config("XDG_CONFIG_HOME", dir_.path + "/config");
    const char* argv[] = {"keldrum", "--windowed", "--data-dir", dir_.path.c_str()};
    script::Reset();
    ResetAssets();
    script::AtMs(50, [] { EXPECT_EQ(0, IsFullscreen()); });
    script::AtMs(100, [] { script::CloseWindow(); });
    EXPECT_EQ(0, RunProgram(4, argv));
    EXPECT_EQ(1, ReadSettingsFile(settings).fullscreen);  // not written by the option
    EXPECT_TRUE(FileExists(dir_.path + "/data/keldrum/loga.gfa"));
}

TEST_F(Desktop, AnUnwritableOrDamagedSettingsFileNeverStopsTheGame) {
    WriteShellMediaPlaceholders();
    WriteFileText("loga.gfa", std::string(LockedMarker) + "\n0\n");
    WriteFileText("config", "a file where a folder should be");
    const std::string settings = dir_.path + "/config/keldrum/settings";
    g_paths = DataPaths{dir_.path, "loga.gfa", settings, "", 1};
    g_settings = ReadSettingsFile(settings);

    script::AtMs(50, [] {
        testing::internal::CaptureStderr();
        script::PressFullscreenKey();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, err.find("cannot write the settings file " + std::string(g_paths.settingsFile)))
            << err;
    });
    script::AtMs(100, [] { script::CloseWindow(); });
    EXPECT_EQ(0, RunGame());
    EXPECT_EQ(1, IsFullscreen());
    EXPECT_FALSE(FileExists(settings));

    EXPECT_EQ(-1, WriteSettingsFile(dir_.path + "/config/x", PlayerSettings{1, 1}));
}

// A FIFO or a folder where the game expects a file never holds up start-up:
// the media check names it as unusable (a folder is not a file of the
// game), a settings file that is not a file gives the defaults, and one
// that cannot be written is reported. A hang ends the test run by the alarm.
TEST_F(Desktop, SpecialFilesNeverHangStartUpAndAreNotTakenForFiles) {
    MakeFolder(dir_.path + "/game/media");
    for (const std::string& name : ShellMediaNames())
        if (name != "heya.jpg" && name != "title4.png") WriteFileText("game/media/" + name, "x");
    ASSERT_EQ(0, mkfifo((dir_.path + "/game/media/heya.jpg").c_str(), 0644));
    MakeFolder(dir_.path + "/game/media/title4.png");
    PathInputs in = Inputs("elsewhere");
    in.dataDir = dir_.path + "/game";
    alarm(30);
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, SetUpDataPaths(ResolveDataPaths(in)));
    std::string err = testing::internal::GetCapturedStderr();
    const std::string folder = dir_.path + "/game/media";
    EXPECT_NE(std::string::npos, err.find("the media file 'heya.jpg' in the folder " + folder + " is a named pipe"))
        << err;
    EXPECT_NE(std::string::npos, err.find("the media file 'title4.png' in the folder " + folder + " is a folder"))
        << err;

    const std::string settings = dir_.path + "/settings";
    for (int fifo = 0; fifo < 2; ++fifo) {
        if (fifo)
            ASSERT_EQ(0, mkfifo(settings.c_str(), 0644));
        else
            MakeFolder(settings);
        PlayerSettings read = ReadSettingsFile(settings);
        EXPECT_EQ(0, read.fullscreen);
        EXPECT_EQ(0, read.muted);
        ASSERT_EQ(0, std::system(("rm -rf '" + settings + "'").c_str()));
    }
    // Nor does a FIFO where the settings' temp file is written: the file is
    // written in place, the FIFO neither waited on nor written through.
    ASSERT_EQ(0, mkfifo((settings + ".tmp").c_str(), 0644));
    EXPECT_EQ(0, WriteSettingsFile(settings, PlayerSettings{1, 0}));
    EXPECT_EQ(1, ReadSettingsFile(settings).fullscreen);
    struct stat info;
    EXPECT_TRUE(lstat((settings + ".tmp").c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
    alarm(0);
}

}  // namespace
