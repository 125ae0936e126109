/*
 * Keeps the furthest lost story match in g_storyProgress and mirrors it in a one-value text file.
 * Reading goes through a parser that accepts only indexes found in the opponent table, and writing
 * puts 0 in place of any other. The two functions the story calls change the value in memory first
 * and then save it, and they skip the write when nothing changes.
 */
#include "story/story_progress.h"

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/data_paths.h"
#include "app/files.h"
#include "app/posix_compat.h"
#include "app/settings.h"
#include "story/story.h"

StoryProgress g_storyProgress = {0};

namespace {

const char* const ProgressFileName = "story-progress";

bool IsStoryMatch(int opponentIndex) { return StoryOpponentOf(opponentIndex) != nullptr; }

void Save() {
    const std::string path = StoryProgressPath();
    // Without a settings file there is no path: the progress then lasts only as long as the
    // program runs.
    if (!path.empty()) WriteStoryProgressFile(path, g_storyProgress);
}

}  // namespace

StoryProgress ParseStoryProgressText(const char* text) {
    StoryProgress progress = {0};
    const char* at = text ? text : "";
    while (*at) {
        const char* end = std::strchr(at, '\n');
        if (!end) end = at + std::strlen(at);
        std::string line(at, end);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        // Six characters and one digit: "match=3" gives 3, while "match=12" has eight characters
        // and is passed over. The last valid line wins.
        if (line.size() == 7 && line.compare(0, 6, "match=") == 0 && IsStoryMatch(line[6] - '0'))
            progress.lostMatch = line[6] - '0';
        at = *end ? end + 1 : end;
    }
    return progress;
}

std::string StoryProgressPath() {
    const std::string& settings = g_paths.settingsFile;
    return settings.empty() ? "" : FileBeside(settings, ProgressFileName);
}

// Opened without blocking and read only when it is a regular file: a FIFO or
// a folder of that name gives no progress at once.
StoryProgress ReadStoryProgressFile(const std::string& path) {
    int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return StoryProgress{0};
    char buffer[256];
    ssize_t got = 0;
    struct stat info;
    // One byte stays free for the terminator. If nothing is read, the text becomes empty and
    // parses as no progress.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = read(fd, buffer, sizeof buffer - 1);  // a line or two
    close(fd);
    buffer[got > 0 ? got : 0] = '\0';
    return ParseStoryProgressText(buffer);
}

int WriteStoryProgressFile(const std::string& path, const StoryProgress& progress) {
    char content[128];
    std::snprintf(content, sizeof content,
                  "# Keldrum's story: the furthest match lost, to start again from (0: none)\n"
                  "match=%d\n",
                  IsStoryMatch(progress.lostMatch) ? progress.lostMatch : 0);
    std::string why;
    if (WriteFileSafely(path, content, &why) != 0) {
        std::fprintf(stderr, "keldrum: cannot write the story progress file %s: %s\n", path.c_str(), why.c_str());
        return -1;
    }
    return 0;
}

void RememberLostMatch(int opponentIndex) {
    // The value only rises: losing match 2 after match 3 keeps 3.
    if (!IsStoryMatch(opponentIndex) || opponentIndex <= g_storyProgress.lostMatch) return;
    g_storyProgress.lostMatch = opponentIndex;
    Save();
}

void ForgetStoryProgress() {
    if (g_storyProgress.lostMatch == 0) return;
    g_storyProgress.lostMatch = 0;
    Save();
}
