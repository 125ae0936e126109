/*
 * Keeps the player's choices as lines of text and turns them back into a PlayerSettings. Reading
 * passes a bounded piece of the file to the parser, which starts from the defaults and lets each
 * valid line replace one value. Writing produces lines the same parser accepts, leaving out a
 * language or day that is not set. RememberPlayerChoices joins the two sides through g_settings,
 * which must already hold the language and day to keep.
 */
#include "app/settings.h"

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/data_paths.h"
#include "app/files.h"
#include "app/language.h"
#include "app/posix_compat.h"
#include "match/daily_number.h"
#include "platform/platform.h"

PlayerSettings g_settings = {0, 0, -1};

namespace {

// Ties a 0/1 line's name to its member, so ApplyLine needs no branch per flag. WriteSettingsFile
// spells the names out itself, so a new flag must be added there too.
struct SettingField {
    const char* name;
    int PlayerSettings::*field;
};

const SettingField kSettingFields[] = {
    {"fullscreen", &PlayerSettings::fullscreen},
    {"mute", &PlayerSettings::muted},
};

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// "mute = 1" splits at the first '=' into "mute" and "1". A bad value or unknown name changes
// nothing, and of repeated valid lines the last wins.
void ApplyLine(const std::string& line, PlayerSettings* settings) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    std::string name = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (name == "language") {
        if (LanguageFromCode(value.c_str()) != -1) settings->language = LanguageFromCode(value.c_str());
        return;
    }
    if (name == "daily") {
        if (IsDailyDate(value.c_str())) settings->dailyTried = value;
        return;
    }
    // Language and day are handled above because this test would drop their values.
    if (value != "0" && value != "1") return;
    for (const SettingField& f : kSettingFields) {
        if (name == f.name) settings->*f.field = value == "1" ? 1 : 0;
    }
}

}  // namespace

PlayerSettings ParseSettingsText(const char* text) {
    PlayerSettings settings = {0, 0, -1};
    std::string all = text ? text : "";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = Trim(all.substr(start, end - start));
        if (!line.empty() && line[0] != '#') ApplyLine(line, &settings);
        // Steps past the newline; after an unterminated last line it passes the size and ends the
        // loop: "mute=1" gives end 6, start 7.
        start = end + 1;
    }
    return settings;
}

// Opened without blocking, and read only when it is a regular file: a FIFO
// or a folder of that name gives the defaults at once.
PlayerSettings ReadSettingsFile(const std::string& path) {
    int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return PlayerSettings{0, 0, -1};
    struct stat info;
    std::string text;
    // Checks the opened descriptor, so the file tested is the one read.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[256];
        ssize_t got;
        // A few short lines; a huge file is not read to its end.
        while (text.size() < 4096 && (got = read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return ParseSettingsText(text.c_str());
}

int WriteSettingsFile(const std::string& path, const PlayerSettings& settings) {
    if (path.empty()) return -1;
    char content[320];
    int length = std::snprintf(content, sizeof content,
                               "# Keldrum's window and sound, as F11 and M last left them\n"
                               "fullscreen=%d\nmute=%d\n",
                               settings.fullscreen ? 1 : 0, settings.muted ? 1 : 0);
    // Each piece is appended at length; -1 is left out and so reads back as the default.
    if (settings.language != -1)
        length += std::snprintf(content + length, sizeof content - length,
                                "# the language chosen with L on the title screen\nlanguage=%s\n",
                                LanguageCode(settings.language));
    if (IsDailyDate(settings.dailyTried.c_str()))
        std::snprintf(content + length, sizeof content - length,
                      "# the latest day whose daily number was tried: one try a day\ndaily=%s\n",
                      settings.dailyTried.c_str());
    std::string why;
    if (WriteFileSafely(path, content, &why) != 0) {
        std::fprintf(stderr, "keldrum: cannot write the settings file %s: %s\n", path.c_str(), why.c_str());
        return -1;
    }
    return 0;
}

void RememberPlayerChoices() {
    g_settings.fullscreen = IsFullscreen();
    g_settings.muted = IsMuted();
    if (!g_paths.settingsFile.empty()) WriteSettingsFile(g_paths.settingsFile, g_settings);
}
