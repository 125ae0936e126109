#include "app/save_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/data_paths.h"
#include "app/files.h"
#include "app/posix_compat.h"
#include "app/language.h"
#include "platform/platform.h"

SaveData g_save = {0, 0};

const char* const UnlockMarker = "keldrumopen77";
const char* const LockedMarker = "keldrumshut00";

static int IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads the next whitespace-separated word starting at *p.
static std::string NextWord(const char** p) {
    const char* s = *p;
    while (*s && IsSpace(*s)) ++s;
    const char* start = s;
    while (*s && !IsSpace(*s)) ++s;
    *p = s;
    return std::string(start, s);
}

// An optional sign, then digits, stopping at the first other character.
// No number, or one that does not fit 32 bits, reads as 0.
static int ParseScoreWord(const std::string& word) {
    const char* s = word.c_str();
    int negative = 0;
    if (*s == '+' || *s == '-') {
        negative = (*s == '-');
        ++s;
    }
    if (*s < '0' || *s > '9') return 0;
    long long value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        value = value * 10 + (*s - '0');
        if (value > 2147483648LL) return 0;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

SaveData ParseSaveText(const char* text) {
    SaveData data = {0, 0};
    const char* p = text;
    std::string first = NextWord(&p);
    std::string second = NextWord(&p);
    data.bonusUnlocked = (first == UnlockMarker) ? 1 : 0;
    int quotient = ParseScoreWord(second) / ScoreMultiplier;
    if (quotient >= 0 && quotient <= 30000) data.hardHighScore = quotient;
    return data;
}

// The save file could not be opened: tell the player and end. The message
// goes on a cleared screen at full opacity, so it reads whatever the
// screen showed before (a pale result picture, a half-faded hover). The
// line on stderr gives `reason`, what is really in the way.
[[noreturn]] static void SaveFileFailed(const char* doing, const std::string& reason) {
    ReportSaveFileProblem(doing, reason.c_str());
    SetBlendMode(BlendNone, 0);
    ClearScreen();
    DrawTextAt(100, 100, Tr("ファイルが読み込めないよ！"), MakeColor(225, 225, 225));
    FlipScreen();
    WaitAnyInput();
    ExitProgram(0);
}

[[noreturn]] static void SaveFileFailedWithError(const char* doing, int error) {
    SaveFileFailed(doing, std::strerror(error));
}

// Opens without blocking (a FIFO of that name must not hang the game) and
// accepts only a regular file; a read error is a failure like a missing file.
void ReadSaveFile() {
    g_save.hardHighScore = 0;
    if (g_paths.saveFile.empty()) SaveFileFailed("reading", "");
    struct stat info;
    if (stat(g_paths.saveFile.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        SaveFileFailed("reading", NotAFileReason(info.st_mode));
    int fd = open(g_paths.saveFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) SaveFileFailedWithError("reading", errno);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SaveFileFailed("reading", "it is not a regular file");
    }
    std::string text;
    char buffer[512];
    // The two words sit at the start; a huge file is not read to its end.
    while (text.size() < 4096) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int error = errno;
            close(fd);
            SaveFileFailedWithError("reading", error);
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    RemoveStaleTemp(g_paths.saveFile);
    // Words are compared as text: a stray NUL ends the text there.
    SaveData data = ParseSaveText(text.c_str());
    g_save.bonusUnlocked = data.bonusUnlocked;
    g_save.hardHighScore = data.hardHighScore;
}

// Written beside the old file and renamed over it, or over it in place
// where the folder takes no new file (see WriteFileSafely): a crash while
// writing never leaves a truncated save file, and one the player made
// read-only or a link is respected.
void WriteSaveFile() {
    char content[64];
    int length = std::snprintf(
        content, sizeof content, "%s" LineBreak "%d" LineBreak, g_save.bonusUnlocked == 1 ? UnlockMarker : LockedMarker,
        static_cast<int>(static_cast<unsigned>(g_save.hardHighScore) * static_cast<unsigned>(ScoreMultiplier)));
    if (g_paths.saveFile.empty()) SaveFileFailed("writing", "");
    std::string why;
    if (WriteFileSafely(g_paths.saveFile, std::string(content, static_cast<size_t>(length)), &why) != 0)
        SaveFileFailed("writing", why);
}

int WriteFreshSaveFile(const std::string& path) {
    return WriteFreshFile(path, std::string(LockedMarker) + LineBreak "0" LineBreak);
}
