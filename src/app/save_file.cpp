#include "app/save_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "app/data_paths.h"
#include "platform/platform.h"

SaveData g_save = {0, 0};

const char* const UnlockMarker = "keldrumopen77";
const char* const LockedMarker = "keldrumshut00";


static int IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the next whitespace-separated word starting at *p.
static std::string NextWord(const char** p) {
    const char* s = *p;
    while (*s && IsSpace(*s)) ++s;
    const char* start = s;
    while (*s && !IsSpace(*s)) ++s;
    *p = s;
    return std::string(start, s);
}

// An optional sign, then digits, stopping at the first other character.
// No number, or one that does not fit 32 bits, reads as 0.
static int ParseScoreWord(const std::string& word) {
    const char* s = word.c_str();
    int negative = 0;
    if (*s == '+' || *s == '-') {
        negative = (*s == '-');
        ++s;
    }
    if (*s < '0' || *s > '9') return 0;
    long long value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        value = value * 10 + (*s - '0');
        if (value > 2147483648LL) return 0;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

SaveData ParseSaveText(const char* text) {
    SaveData data = {0, 0};
    const char* p = text;
    std::string first = NextWord(&p);
    std::string second = NextWord(&p);
    data.bonusUnlocked = (first == UnlockMarker) ? 1 : 0;
    int quotient = ParseScoreWord(second) / ScoreMultiplier;
    if (quotient >= 0 && quotient <= 30000) data.hardHighScore = quotient;
    return data;
}

// The save file could not be opened: tell the player and end.
[[noreturn]] static void SaveFileFailed(const char* doing) {
    ReportSaveFileProblem(doing);
    DrawTextAt(100, 100, "ファイルが読み込めないよ！", MakeColor(225, 225, 225), 0);
    WaitAnyInput();
    ExitProgram(0);
}

void ReadSaveFile() {
    g_save.hardHighScore = 0;
    FILE* file = std::fopen(g_paths.saveFile.c_str(), "r");
    if (!file) SaveFileFailed("reading");
    std::string text;
    char buffer[512];
    size_t got;
    // The two words sit at the start; a huge file is not read to its end.
    while (text.size() < 4096 && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    std::fclose(file);
    // Words are compared as text: a stray NUL ends the text there.
    SaveData data = ParseSaveText(text.c_str());
    g_save.bonusUnlocked = data.bonusUnlocked;
    g_save.hardHighScore = data.hardHighScore;
}

// Writes the new content beside the old file and renames it over it, so a
// crash while writing never leaves a truncated save file.
void WriteSaveFile() {
    char content[64];
    int length = std::snprintf(content, sizeof content, "%s\n%d\n",
                               g_save.bonusUnlocked == 1 ? UnlockMarker : LockedMarker,
                               static_cast<int>(static_cast<unsigned>(g_save.hardHighScore) *
                                                static_cast<unsigned>(ScoreMultiplier)));
    const std::string saveTemp = g_paths.saveFile + ".tmp";
    int fd = open(saveTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) SaveFileFailed("writing");
    int ok = write(fd, content, static_cast<size_t>(length)) == length;
    ok = (fsync(fd) == 0) && ok;
    ok = (close(fd) == 0) && ok;
    if (!ok || std::rename(saveTemp.c_str(), g_paths.saveFile.c_str()) != 0) {
        int error = errno;
        std::remove(saveTemp.c_str());
        errno = error;
        SaveFileFailed("writing");
    }
}
