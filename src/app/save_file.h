// The save file loga.gfa: the unlock state and the Hard high score.
#pragma once

#include <string>

struct SaveData {
    int bonusUnlocked;  // 0 or 1
    int hardHighScore;  // 0 = none
};

extern SaveData g_save;

extern const char* const UnlockMarker;
extern const char* const LockedMarker;
enum { ScoreMultiplier = 73019 };

void ReadSaveFile();
void WriteSaveFile();
// The first run's save file (locked, no high score) where none exists yet,
// making its folders. 0, or -1 with errno set.
int WriteFreshSaveFile(const std::string& path);
// Parsing of a save file's text, without touching the disk (used by ReadSaveFile).
SaveData ParseSaveText(const char* text);
