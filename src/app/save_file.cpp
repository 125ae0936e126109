#include "app/save_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/data_paths.h"
#include "app/posix_compat.h"
#include "app/language.h"
#include "platform/platform.h"

SaveData g_save = {0, 0};
void (*g_saveWriteStep)() = nullptr;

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

static void Step() {
    if (g_saveWriteStep) g_saveWriteStep();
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

// Why something that exists under the save file's name cannot be it.
static const char* NotAFileReason(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
    return "it is not a regular file";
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

// Makes a rename or a new name in the file's folder last through a power cut.
static void SyncFolderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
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
    RemoveStaleTemp(SaveTarget());
    // Words are compared as text: a stray NUL ends the text there.
    SaveData data = ParseSaveText(text.c_str());
    g_save.bonusUnlocked = data.bonusUnlocked;
    g_save.hardHighScore = data.hardHighScore;
}

static bool WriteAllAt(int fd, const char* data, size_t length) {
    off_t at = 0;
    while (length > 0) {
        ssize_t done = pwrite(fd, data, length, at);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            if (done == 0) errno = EIO;
            return false;
        }
        data += done;
        at += done;
        length -= static_cast<size_t>(done);
    }
    return true;
}

// Writes the whole content to a new, empty file, flushes it to the disk and
// closes it. On failure errno says why.
static bool WriteAndClose(int fd, const char* content, size_t length) {
    bool ok = WriteAllAt(fd, content, length);
    int error = errno;
    Step();
    if (ok && fsync(fd) != 0) ok = false, error = errno;
    Step();
    if (close(fd) != 0 && ok) ok = false, error = errno;
    errno = error;
    return ok;
}

// Writes a file's new content over its old one where no temp file can be
// made, so that the file holds the old save or the new one at every moment:
// the file first grows to the new length if it must (the old words are then
// followed by NULs, where reading stops); the new words go over the old
// ones in one write, padded with line breaks as far as the old ones reach
// (the reader looks at the first few kilobytes only); only then is the file
// cut to the new length. On failure errno says why; the old save is whole.
static bool WriteInPlace(int fd, const char* content, size_t length, off_t oldSize) {
    const size_t ReadReach = 8192;
    std::string block(content, length);
    size_t cover = std::min(static_cast<size_t>(oldSize), ReadReach);
    if (block.size() < cover) block.append(cover - block.size(), '\n');
    if (static_cast<off_t>(length) > oldSize) {
        if (ftruncate(fd, static_cast<off_t>(length)) != 0) return false;
        Step();
    }
    if (!WriteAllAt(fd, block.data(), block.size())) return false;
    Step();
    if (fsync(fd) != 0) return false;
    Step();
    if (oldSize > static_cast<off_t>(length)) {
        if (ftruncate(fd, static_cast<off_t>(length)) != 0 || fsync(fd) != 0) return false;
        Step();
    }
    return true;
}

// Writes the new content beside the old file and renames it over it, so a
// crash while writing never leaves a truncated save file. The player's file
// is respected: one made read-only is not written, a symbolic link keeps
// leading to its target (which gets the new content), and the file keeps
// its permissions. Where no temp file can be made (a folder without write
// permission), the file is written over in place, never emptied first.
void WriteSaveFile() {
    char content[64];
    int length = std::snprintf(
        content, sizeof content, "%s" LineBreak "%d" LineBreak, g_save.bonusUnlocked == 1 ? UnlockMarker : LockedMarker,
        static_cast<int>(static_cast<unsigned>(g_save.hardHighScore) * static_cast<unsigned>(ScoreMultiplier)));
    if (g_paths.saveFile.empty()) SaveFileFailed("writing", "");
    const std::string target = SaveTarget();
    mode_t mode = 0644;  // a new file: as the umask allows
    bool existed = false;
    struct stat info;
    if (stat(target.c_str(), &info) == 0) {
        existed = true;
        if (!S_ISREG(info.st_mode)) SaveFileFailed("writing", NotAFileReason(info.st_mode));
        // No write permission for anyone: the player's choice.
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) SaveFileFailed("writing", "the file is read-only");
        if (access(target.c_str(), W_OK) != 0) SaveFileFailedWithError("writing", errno);
        mode = info.st_mode & 07777;
    }

    const std::string temp = TempPathFor(target);
    RemoveStaleTemp(target);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, existed ? 0600 : mode);
    if (fd >= 0) {
        Step();
        if (existed) fchmod(fd, mode);  // the player's file keeps its permissions
        bool ok = WriteAndClose(fd, content, static_cast<size_t>(length));
        if (ok && MoveOver(temp.c_str(), target.c_str()) != 0) ok = false;
        if (!ok) {
            int error = errno;
            unlink(temp.c_str());
            SaveFileFailedWithError("writing", error);
        }
        Step();
        SyncFolderOf(target);
        return;
    }

    // No temp file: write in place, but only when the folder refuses new
    // files (or something is in the temp file's way). A full disk fails here,
    // keeping the old file whole.
    const int tempError = errno;
    if (tempError != EACCES && tempError != EPERM && tempError != EEXIST && tempError != EISDIR)
        SaveFileFailedWithError("writing", tempError);
    const std::string refused = std::string("the folder refuses a temporary file (") + std::strerror(tempError) +
                                "), and writing over the file failed: ";
    fd = open(target.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) SaveFileFailed("writing", refused + std::strerror(errno));
    Step();
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SaveFileFailed("writing", "it is not a regular file");
    }
    bool ok = WriteInPlace(fd, content, static_cast<size_t>(length), info.st_size);
    int error = errno;
    if (close(fd) != 0 && ok) ok = false, error = errno;
    if (!ok) SaveFileFailed("writing", refused + std::strerror(error));
}

// Written beside its place and linked there, so the file appears whole or
// not at all, and one made meanwhile is kept.
int WriteFreshSaveFile(const std::string& path) {
    const std::string content = std::string(LockedMarker) + LineBreak "0" LineBreak;
    const std::string temp = TempPathFor(path);
    RemoveStaleTemp(path);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    Step();
    if (!WriteAndClose(fd, content.data(), content.size())) {
        int error = errno;
        unlink(temp.c_str());
        errno = error;
        return -1;
    }
    int linked = link(temp.c_str(), path.c_str());
    int error = errno;
    if (linked != 0 && error != EEXIST) {
        // A file system without hard links: a rename does, where nothing is in the way.
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 && std::rename(temp.c_str(), path.c_str()) == 0)
            linked = 0;
        else
            error = errno;
    }
    Step();
    unlink(temp.c_str());
    if (linked != 0 && error != EEXIST) {
        errno = error;
        return -1;
    }
    SyncFolderOf(path);
    return 0;
}
