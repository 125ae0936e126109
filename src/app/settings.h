// The player's window and sound choices, kept between runs in a small file
// of our own under the XDG config folder (the save file stays as it is).
#pragma once

#include <string>

struct PlayerSettings {
    int fullscreen;     // 1: start in full screen
    int muted;          // 1: every sound silent
    int language = -1;  // Language chosen with L on the title screen; -1: none, the locale decides
    // The latest day whose daily number was begun, YYYY-MM-DD ("" none): its
    // one try holds even where the match history cannot be kept.
    std::string dailyTried = "";
};

// Program-wide: the choices the game starts with. Both 0 until read.
extern PlayerSettings g_settings;

// Reads "name=value" lines; anything missing or unreadable keeps its default
// (0, -1 for the language, "" for the day tried).
PlayerSettings ParseSettingsText(const char* text);
// A missing or unreadable file gives the defaults.
PlayerSettings ReadSettingsFile(const std::string& path);
// Written as every file of the player's is (WriteFileSafely): a link is
// written through, a read-only file left alone. 0 written, -1 not (said on
// stderr). Folders are made as needed.
int WriteSettingsFile(const std::string& path, const PlayerSettings& settings);
// Writes the platform's current choices and the language in use to the
// settings file in use; the platform calls it after F11, Alt+Enter or M,
// the title screen after L.
void RememberPlayerChoices();
