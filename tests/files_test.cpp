// The player's files, written by one writer: the save, the settings and the
// story's progress each respect a link, a read-only file and the temporary
// file a killed write left.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/data_paths.h"
#include "app/save_file.h"
#include "app/settings.h"
#include "platform/script_platform.h"
#include "shell_fixture.h"
#include "story/story_progress.h"

namespace {

// Runs three writers against three states of one relative name, "file", in a scratch directory,
// nine rounds in all. A PlayerFile writes one kind of content and names a line that proves it
// arrived; a FileState builds the starting point and holds the expected outcome. Each round clears
// leftovers, makes the state, writes with stderr captured, then checks content, permissions, link
// and temporary files.
struct PlayerFile {
    const char* what;
    std::function<bool()> write;  // true: written
    const char* line;             // a line of what it writes
};

struct FileState {
    const char* what;
    std::function<void()> make;
    bool written;
    const char* target;  // where the content goes
    mode_t mode;         // the target's permissions, kept
    const char* says;    // on stderr, when not written
};

// stat follows a link, so this gives the target's permissions; the 0 of a failure matches no mode
// expected here.
mode_t ModeOf(const char* name) {
    struct stat info;
    return stat(name, &info) == 0 ? info.st_mode & 0777 : 0;
}

// lstat looks at the name itself; stat would report the link's target instead.
bool IsLink(const char* name) {
    struct stat info;
    return lstat(name, &info) == 0 && S_ISLNK(info.st_mode);
}

TEST(PlayerFiles, ALinkIsWrittenThroughAReadOnlyFileLeftAloneAStaleTempCleared) {
    const ScratchDir dir = EnterScratchDir();
    const DataPaths paths = g_paths;
    const PlayerFile files[] = {
        {"the save",
         [] {
             g_paths.saveFile = "file";
             g_save = SaveData{1, 777};
             script::ClickAt(script::NowMs() + 10, 10, 10);  // the message's click, if shown
             // WriteSaveFile's own result is not used: -100 from ExitStatusOf counts as written,
             // anything else as refused.
             return ExitStatusOf([] { WriteSaveFile(); }) == -100;
         },
         UnlockMarker},
        {"the settings",
         [] {
             return WriteSettingsFile("file", PlayerSettings{1, 0}) == 0;
         },
         "fullscreen=1"},
        {"the story progress", [] { return WriteStoryProgressFile("file", StoryProgress{3}) == 0; }, "match=3"},
    };
    const FileState states[] = {
        {"a link, with a stale temp beside its target",
         [] {
             mkdir("kept", 0755);
             WriteFileText("kept/real", "old\n");
             // Set outright, so the umask has no say; a replacement left at the common 0644 would
             // fail the mode check.
             chmod("kept/real", 0600);
             WriteFileText("kept/real.tmp", "half a fi");
             ASSERT_EQ(0, symlink("kept/real", "file"));
         },
         true, "kept/real", 0600, nullptr},
        {"a read-only file",
         [] {
             WriteFileText("file", "old\n");
             // rename can replace even a read-only file, since the directory's permission decides,
             // so refusing takes a look at the file's own mode.
             chmod("file", 0444);
         },
         false, "file", 0444, "the file is read-only"},
        {"a stale temp",
         [] {
             WriteFileText("file", "old\n");
             chmod("file", 0640);
             WriteFileText("file.tmp", "half a fi");
         },
         true, "file", 0640, nullptr},
    };
    for (const PlayerFile& f : files) {
        for (const FileState& s : states) {
            SCOPED_TRACE(std::string(f.what) + ", " + s.what);
            // rm removes the link, not its target, so "kept" is named too; a leftover "file" would
            // make symlink fail.
            ASSERT_EQ(0, std::system("rm -rf file file.tmp kept"));
            s.make();
            testing::internal::CaptureStderr();
            const bool written = f.write();
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(s.written, written) << err;
            const std::string content = ReadFileText(s.target);
            if (s.written) {
                EXPECT_NE(std::string::npos, content.find(f.line)) << content;
            } else {
                EXPECT_EQ("old\n", content);
                EXPECT_NE(std::string::npos, err.find(s.says)) << err;
            }
            EXPECT_EQ(s.mode, ModeOf(s.target));
            // Expected true only for the state whose target is kept/real: the write must not turn
            // the link into a plain file.
            EXPECT_EQ(std::string(s.target) != "file", IsLink("file"));
            EXPECT_FALSE(FileExists("file.tmp"));
            EXPECT_FALSE(FileExists(std::string(s.target) + ".tmp"));
        }
    }
    g_paths = paths;
    LeaveScratchDir(dir);
}

}  // namespace
