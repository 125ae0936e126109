// Small file helpers the shell's files share, and the writer of the player's files.
#include "app/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/posix_compat.h"

void (*g_fileWriteStep)() = nullptr;

bool MakeFolders(const std::string& path) {
    // Starting at 1 keeps a leading separator from giving an empty part, and running to
    // path.size() itself takes in the last folder. For "/home/a" the parts tried are "/home", then
    // "/home/a".
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && !std::strchr(PathSeparators, path[at])) continue;
        const std::string part = path.substr(0, at);
        struct stat info;
        if (stat(part.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;  // a drive ("C:") cannot be made
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

const char* NotAFileReason(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
    return "it is not a regular file";
}

namespace {

void Step() {
    if (g_fileWriteStep) g_fileWriteStep();
}

// The file a write replaces: the file itself or, when it is a symbolic
// link, the file the link leads to (its folder holds the temp file).
std::string WriteTarget(const std::string& path) {
    char* full = realpath(path.c_str(), nullptr);
    if (!full) return path;
    std::string target = full;
    std::free(full);
    return target;
}

std::string TempPathFor(const std::string& target) { return target + ".tmp"; }

void RemoveStaleTempOf(const std::string& target) {
    const std::string temp = TempPathFor(target);
    struct stat info;
    if (lstat(temp.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(temp.c_str());
}

// Makes a rename or a new name in the file's folder last through a power cut.
void SyncFolderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool WriteAllAt(int fd, const char* data, size_t length) {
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
bool WriteAndClose(int fd, const std::string& content) {
    bool ok = WriteAllAt(fd, content.data(), content.size());
    int error = errno;
    Step();
    if (ok && fsync(fd) != 0) ok = false, error = errno;
    Step();
    if (close(fd) != 0 && ok) ok = false, error = errno;
    errno = error;
    return ok;
}

// Writes a file's new content over its old one where no temp file can be
// made, so that the file holds the old content or the new one at every
// moment: the file first grows to the new length if it must (the old words
// are then followed by NULs, where the readers stop); the new content goes
// over the old in one write, padded with line breaks as far as the old one
// reaches (the readers look at the first few kilobytes only); only then is
// the file cut to the new length. On failure errno says why; the old
// content is whole.
bool WriteInPlace(int fd, const std::string& content, off_t oldSize) {
    const size_t ReadReach = 8192;
    const off_t length = static_cast<off_t>(content.size());
    std::string block = content;
    size_t cover = std::min(static_cast<size_t>(oldSize), ReadReach);
    if (block.size() < cover) block.append(cover - block.size(), '\n');
    if (length > oldSize) {
        if (ftruncate(fd, length) != 0) return false;
        Step();
    }
    if (!WriteAllAt(fd, block.data(), block.size())) return false;
    Step();
    if (fsync(fd) != 0) return false;
    Step();
    if (oldSize > length) {
        if (ftruncate(fd, length) != 0 || fsync(fd) != 0) return false;
        Step();
    }
    return true;
}

int Refused(std::string* why, const std::string& reason) {
    *why = reason;
    return -1;
}

// No temp file beside the target: written in place, but only when the
// folder refuses new files (or something is in the temp file's way). A full
// disk fails before, keeping the old file whole.
int WriteOver(const std::string& target, const std::string& content, mode_t mode, int tempError, std::string* why) {
    if (tempError != EACCES && tempError != EPERM && tempError != EEXIST && tempError != EISDIR)
        return Refused(why, std::strerror(tempError));
    const std::string refused = std::string("the folder refuses a temporary file (") + std::strerror(tempError) +
                                "), and writing over the file failed: ";
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return Refused(why, refused + std::strerror(errno));
    Step();
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Refused(why, "it is not a regular file");
    }
    bool ok = WriteInPlace(fd, content, info.st_size);
    int error = errno;
    if (close(fd) != 0 && ok) ok = false, error = errno;
    return ok ? 0 : Refused(why, refused + std::strerror(error));
}

}  // namespace

void RemoveStaleTemp(const std::string& path) { RemoveStaleTempOf(WriteTarget(path)); }

int WriteFileSafely(const std::string& path, const std::string& content, std::string* why) {
    if (path.empty()) return Refused(why, "the file has no name");
    const size_t slash = path.find_last_of(PathSeparators);
    if (slash != std::string::npos && slash != 0 && !MakeFolders(path.substr(0, slash)))
        return Refused(why, std::strerror(errno));
    const std::string target = WriteTarget(path);
    mode_t mode = 0644;  // a new file: as the umask allows
    bool existed = false;
    struct stat info;
    if (stat(target.c_str(), &info) == 0) {
        existed = true;
        if (!S_ISREG(info.st_mode)) return Refused(why, NotAFileReason(info.st_mode));
        // No write permission for anyone: the player's choice.
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Refused(why, "the file is read-only");
        if (access(target.c_str(), W_OK) != 0) return Refused(why, std::strerror(errno));
        mode = info.st_mode & 07777;
    }

    const std::string temp = TempPathFor(target);
    RemoveStaleTempOf(target);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, existed ? 0600 : mode);
    if (fd < 0) return WriteOver(target, content, mode, errno, why);
    Step();
    if (existed) fchmod(fd, mode);  // the player's file keeps its permissions
    if (!WriteAndClose(fd, content) || MoveOver(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        return Refused(why, std::strerror(error));
    }
    Step();
    SyncFolderOf(target);
    return 0;
}

// Written beside its place and linked there, so that one made meanwhile
// (by another copy of the game) is kept.
int WriteFreshFile(const std::string& path, const std::string& content) {
    const std::string temp = TempPathFor(path);
    RemoveStaleTempOf(path);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    Step();
    if (!WriteAndClose(fd, content)) {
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
