// Small file helpers the shell's files share, and the one writer of the
// player's files: the save, the settings and the story's progress.
#pragma once

#include <string>

#include <sys/types.h>

// Makes every missing folder of the path, private to the user as XDG asks.
// False when one could not be made; a file of one of those names is left
// for the caller to find.
bool MakeFolders(const std::string& path);

// Why something that exists under a file's name cannot be it.
const char* NotAFileReason(mode_t mode);

// Replaces the file at `path` with `content` so that it holds the old
// content or the new at every moment: written beside it, flushed to the
// disk, then renamed over it; where the folder refuses a new file, written
// over it in place, never emptied first. The player's file is respected: a
// symbolic link keeps leading to its target, which gets the content (its
// temporary file beside it); a file made read-only is left alone; the file
// keeps its permissions. A temporary file left by a write that was cut
// short is removed first. Folders are made as needed. 0 written, -1 not,
// with *why saying what is in the way.
int WriteFileSafely(const std::string& path, const std::string& content, std::string* why);
// Writes a file that does not exist yet, so that it appears whole or not at
// all; one made meanwhile is kept. 0 (also when one was there), or -1 with
// errno set.
int WriteFreshFile(const std::string& path, const std::string& content);
// Removes the temporary file a write of `path` left behind when it was cut
// short; anything but a regular file of that name is left alone.
void RemoveStaleTemp(const std::string& path);

// Called between the steps of every write, so that a test can stop the
// process at each of them. Null in the game.
extern void (*g_fileWriteStep)();
