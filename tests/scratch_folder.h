// A scratch working folder for the match screens' tests and tools: the
// game's media linked in, a save file, and the game started in it with its
// batches loaded.
#pragma once

#include <string>
#include <vector>

#include "shell_fixture.h"

namespace matchtest {

// A file that exists and is not empty.
bool Exists(const std::string& name);

// Every file the match screens and the shell's batches read.
const std::vector<std::string>& MatchMediaNames();

typedef ScratchDir ScratchFolder;

// A fresh folder as working directory: media/ holds a link to every file of
// the game's media folder, and a small stand-in for each file the screens
// read that the media folder does not hold (yet); loga.gfa holds saveText.
// With withMedia false, media/ stays empty: every handle is invalid.
ScratchFolder EnterScratchFolder(const std::string& saveText, bool withMedia = true);
void LeaveScratchFolder(const ScratchFolder& dir);

// A fresh platform with the catalogue loaded, the colours made, the save file
// read and the logs emptied.
void StartGameState();

// A save file's text with the given high score at Hard.
std::string SaveTextFor(int hardHighScore);

}  // namespace matchtest
