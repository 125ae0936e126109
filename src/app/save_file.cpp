#include "app/save_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/data_paths.h"
#include "app/language.h"
#include "platform/platform.h"

SaveData g_save = {0, 0};

const char* const UnlockMarker = "keldrumopen77";
const char* const LockedMarker = "keldrumshut00";

static int IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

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
// goes on a cleared front screen at full opacity, so it reads whatever the
// screen showed before (a pale result picture, a half-faded hover).
[[noreturn]] static void SaveFileFailed(const char* doing) {
    ReportSaveFileProblem(doing);
    SetDrawTarget(FrontScreen);
    SetBlendMode(BlendNone, 0);
    ClearScreen();
    DrawTextAt(100, 100, Tr("ファイルが読み込めないよ！"), MakeColor(225, 225, 225), 0);
    WaitAnyInput();
    ExitProgram(0);
}

// The file a save is written to: the save file itself or, when it is a
// symbolic link, the file the link leads to (its folder holds the temp file).
static std::string SaveTarget() {
    char* full = realpath(g_paths.saveFile.c_str(), nullptr);
    if (!full) return g_paths.saveFile;
    std::string target = full;
    std::free(full);
    return target;
}

static std::string TempPathFor(const std::string& target) { return target + ".tmp"; }

// A temp file left behind by a write that was cut short (a kill, a power
// cut) is removed; anything but a regular file of that name is left alone.
static void RemoveStaleTemp(const std::string& target) {
    const std::string temp = TempPathFor(target);
    struct stat info;
    if (lstat(temp.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(temp.c_str());
}

// Opens without blocking (a FIFO of that name must not hang the game) and
// accepts only a regular file; a read error is a failure like a missing file.
void ReadSaveFile() {
    g_save.hardHighScore = 0;
    int fd = open(g_paths.saveFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) SaveFileFailed("reading");
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SaveFileFailed("reading");
    }
    std::string text;
    char buffer[512];
    // The two words sit at the start; a huge file is not read to its end.
    while (text.size() < 4096) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            SaveFileFailed("reading");
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    RemoveStaleTemp(SaveTarget());
    // Words are compared as text: a stray NUL ends the text there.
    SaveData data = ParseSaveText(text.c_str());
    g_save.bonusUnlocked = data.bonusUnlocked;
    g_save.hardHighScore = data.hardHighScore;
}

static bool WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t done = write(fd, data, length);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        length -= static_cast<size_t>(done);
    }
    return true;
}

// Writes the whole content to an open file, flushes it to the disk and closes it.
static bool WriteAndClose(int fd, const char* content, size_t length) {
    bool ok = WriteAll(fd, content, length);
    ok = (fsync(fd) == 0) && ok;
    ok = (close(fd) == 0) && ok;
    return ok;
}

// Writes the new content beside the old file and renames it over it, so a
// crash while writing never leaves a truncated save file. The player's file
// is respected: one made read-only is not written, a symbolic link keeps
// leading to its target (which gets the new content), and the file keeps
// its permissions. Where no temp file can be made (a folder without write
// permission), the file is written in place.
void WriteSaveFile() {
    char content[64];
    int length = std::snprintf(content, sizeof content, "%s\n%d\n",
                               g_save.bonusUnlocked == 1 ? UnlockMarker : LockedMarker,
                               static_cast<int>(static_cast<unsigned>(g_save.hardHighScore) *
                                                static_cast<unsigned>(ScoreMultiplier)));
    const std::string target = SaveTarget();
    mode_t mode = 0644;  // a new file: as the umask allows
    bool existed = false;
    struct stat info;
    if (stat(target.c_str(), &info) == 0) {
        existed = true;
        if (!S_ISREG(info.st_mode)) SaveFileFailed("writing");
        // No write permission for anyone (or none for us): the player's choice.
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(target.c_str(), W_OK) != 0)
            SaveFileFailed("writing");
        mode = info.st_mode & 07777;
    }

    const std::string temp = TempPathFor(target);
    RemoveStaleTemp(target);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, existed ? 0600 : mode);
    if (fd >= 0) {
        if (existed) fchmod(fd, mode);  // the player's file keeps its permissions
        bool ok = WriteAndClose(fd, content, static_cast<size_t>(length));
        if (ok && std::rename(temp.c_str(), target.c_str()) == 0) return;
        unlink(temp.c_str());
        SaveFileFailed("writing");
    }

    // No temp file: write in place, but only when the folder refuses new
    // files (or something is in the temp file's way). A full disk fails here,
    // keeping the old file whole.
    if (errno != EACCES && errno != EPERM && errno != EEXIST && errno != EISDIR) SaveFileFailed("writing");
    fd = open(target.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) SaveFileFailed("writing");
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ftruncate(fd, 0) != 0) {
        close(fd);
        SaveFileFailed("writing");
    }
    if (!WriteAndClose(fd, content, static_cast<size_t>(length))) SaveFileFailed("writing");
}
