// Small file helpers the shell's files share.
#include "app/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/posix_compat.h"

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

int WriteFileSafely(const std::string& path, const std::string& content) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    size_t slash = path.find_last_of(PathSeparators);
    std::string temp = path + ".tmp";
    // A bare file name or one directly under the root has no folder to make.
    if (slash != std::string::npos && slash != 0 && !MakeFolders(path.substr(0, slash))) return -1;
    // Without blocking: a FIFO of the temp file's name must not hang the game.
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    struct stat info;
    // Opening a FIFO for writing without blocking fails with ENXIO when nobody reads it and
    // succeeds when somebody does, so both results are checked.
    const bool special = (fd < 0 && errno == ENXIO) || (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)));
    if (special) {
        if (fd >= 0) close(fd);
        return WriteNotRegular;
    }
    if (fd < 0) return -1;
    bool ok = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    // fsync and close stand left of the && so that they run even after a failed write; the rename
    // below runs only when all three succeeded.
    ok = (fsync(fd) == 0) && ok;
    ok = (close(fd) == 0) && ok;
    ok = ok && MoveOver(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // unlink may change errno, which the caller reads for the reason.
        int error = errno;
        unlink(temp.c_str());
        errno = error;
        return -1;
    }
    return 0;
}
