// The POSIX calls the game's own code uses (the save file, the settings, the
// records, the story's progress, the media checks, the daily date), made
// available on Windows, where MinGW's C library lacks some of them or has
// them under other names. Elsewhere this header only adds MoveOver.
#pragma once

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>
#include <direct.h>
#include <cstdlib>

// Windows has no FIFOs, no symbolic links to refuse and no folder handles,
// so these ask for nothing there.
#define O_NONBLOCK 0
#define O_NOFOLLOW 0
#define O_DIRECTORY 0
// Every open of these files passes O_CLOEXEC: on Windows the handle is then
// kept from programs the game starts, and opened in binary mode, so the
// bytes written are exactly the ones given and sizes and offsets agree (the
// game writes the system's line breaks itself, see LineBreak).
#define O_CLOEXEC (_O_NOINHERIT | _O_BINARY)
#ifndef S_IWGRP
#define S_IWGRP 0
#define S_IWOTH 0
#endif

// A folder's permissions come from the folder it is made in (the user's
// application-data folder is the user's alone).
inline int mkdir(const char* path, int /*mode*/) { return _mkdir(path); }
inline int fsync(int fd) { return _commit(fd); }
inline int fchmod(int /*fd*/, int /*mode*/) { return 0; }
inline int lstat(const char* path, struct stat* info) { return stat(path, info); }
// No hard links on every file system Windows writes: the callers fall back to a rename.
inline int link(const char* /*from*/, const char* /*to*/) {
    errno = ENOSYS;
    return -1;
}
inline char* realpath(const char* path, char* /*resolved*/) { return _fullpath(nullptr, path, 0); }
inline ssize_t pwrite(int fd, const void* data, size_t length, off_t at) {
    if (_lseeki64(fd, at, SEEK_SET) < 0) return -1;
    return _write(fd, data, static_cast<unsigned>(length));
}
inline struct tm* localtime_r(const time_t* when, struct tm* out) {
    return localtime_s(out, when) == 0 ? out : nullptr;
}
#define LineBreak "\r\n"
// Windows takes either slash in paths, and gives back its own.
#define PathSeparators "/\\"
// Windows sets no locale variables; its display language stands for LANG:
// "en" for English, "ja" for Japanese, "" for any other.
const char* WindowsDisplayLanguage();
#else
#define LineBreak "\n"
#define PathSeparators "/"
#endif

// Renames `from` to `to`, replacing a file already there, as one step that
// leaves either file whole. 0, or -1 with errno set.
int MoveOver(const char* from, const char* to);
