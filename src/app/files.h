// Small file helpers the shell's files share: the settings, the story's
// progress and the data folders.
#pragma once

#include <string>

// Makes every missing folder of the path, private to the user as XDG asks.
// False when one could not be made; a file of one of those names is left
// for the caller to find.
bool MakeFolders(const std::string& path);

// Replaces the file at `path` with `content` safely: written to a temporary
// file beside it, flushed to the disk, then renamed over it, so a crash or a
// full disk leaves the old file whole. Folders are made as needed. 0 written,
// -1 not (errno says why; no temporary file is left), WriteNotRegular when
// something other than a plain file (a FIFO, a link) has the temporary
// file's name: it is neither waited on nor followed.
enum { WriteNotRegular = -2 };
int WriteFileSafely(const std::string& path, const std::string& content);
