// The program's command line: options, help and version, and the launch
// that puts the paths and the remembered choices in place before the game.
#pragma once

#include <string>

enum LaunchAction { LaunchPlay, LaunchHelp, LaunchVersion, LaunchBadUsage };

struct CommandLine {
    int action;             // LaunchAction
    int fullscreen;         // -1 as last remembered, 0 --windowed, 1 --fullscreen
    std::string dataDir;    // --data-dir, "" if not given
    int language;           // --lang: a Language, -1 if not given
    std::string dailyDate;  // --daily-date, "" if not given
    std::string error;      // LaunchBadUsage: what was wrong
};

extern const char* const GameVersion;
// Usage in English, then in Japanese.
extern const char* const UsageText;

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The language to play in: --lang, else the one chosen with L and
// remembered, else the locale's (the environment's variables).
int ChooseLanguage(int fromCommandLine, int remembered);

// The whole program: reads the command line, sets up the paths, the
// remembered choices and the language, and runs the game. Its result is the
// exit status.
int RunProgram(int argc, const char* const* argv);
