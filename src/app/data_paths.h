// Where the game finds its media, its save file and its settings: beside
// the working directory when it holds media/ and loga.gfa (the game's own
// folder), else in the installed data folder and the user's XDG folders. On
// Windows the save file and the settings live in the application-data folder
// the platform gives (UserFilesFolder) and the media beside the program.
#pragma once

#include <string>

#include "app/posix_compat.h"

// What the choice depends on, gathered from the process (CurrentPathInputs)
// or given by a test.
struct PathInputs {
    std::string dataDir;           // --data-dir, "" if not given
    std::string workingDir;        // absolute
    std::string programDir;        // folder of the running program, "" if unknown
    std::string installedDataDir;  // data folder chosen when the game was built
    std::string xdgDataHome;       // the environment's values, "" when unset
    std::string xdgConfigHome;
    std::string home;
    std::string userFolder;  // the system's folder for the player's files
                             // (Windows), "" where the XDG ones are used
};

struct DataPaths {
    std::string mediaRoot;     // folder holding media/; "" none found
    std::string saveFile;      // the save file, relative to the working directory or absolute
    std::string settingsFile;  // "" none: choices are not remembered
    std::string looked;        // folders searched for media/, for the message when none was found
    int ownFolder;             // 1: media/ and loga.gfa in the working directory, used as they are
};

// Program-wide: the paths in use. Until SetUpDataPaths runs, the save file
// is loga.gfa in the working directory and no settings are kept.
extern DataPaths g_paths;

// Why `dir` cannot be the folder --data-dir names (nothing is there, or
// a file), or null when it is a folder.
const char* DataDirProblem(const std::string& dir);

DataPaths ResolveDataPaths(const PathInputs& in);
PathInputs CurrentPathInputs(const std::string& dataDir);

// Makes `paths` the ones in use: changes into the media folder, reports on
// stderr when none was found, and writes a fresh save file (locked, no high
// score) where none exists yet. 0, or -1 when the fresh save file could not
// be written or has no place (reported, or left to the save file's own
// failure screen, which follows).
int SetUpDataPaths(const DataPaths& paths);

// The file `name` in the folder that holds `path`: `name` alone when `path`
// names no folder. Every one of `separators` ends a folder: on Windows the
// player's folder comes with backslashes, and a file split at '/' alone
// would land in the working directory (the program's folder there).
std::string FileBeside(const std::string& path, const char* name, const char* separators = PathSeparators);

// Start-up stopped (no window, or no font to draw the game's text): says
// why, and what to do, in a message box in the language in use, for a
// player who started the game with no terminal to read stderr on. A missing
// or foreign media folder, which stderr has named already, is the reason
// given when there is one.
void ShowStartupProblem();

// Says on stderr, in English, which save file could not be opened and why:
// `reason`, or errno as it is when called when that is null. `doing` is
// "reading" or "writing". With no save file to use, says that neither HOME
// nor XDG_DATA_HOME gives it a place.
void ReportSaveFileProblem(const char* doing, const char* reason = nullptr);
