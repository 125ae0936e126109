#include "match/daily_number.h"

#include <cstdio>
#include <ctime>

#include "app/data_paths.h"
#include "app/language.h"
#include "app/posix_compat.h"
#include "app/records.h"
#include "app/settings.h"
#include "match/item_rules.h"
#include "match/match_review.h"
#include "match/match_state.h"
#include "platform/platform.h"

DailyState g_daily = {"", "", {1u}};

namespace {
// The share text's heading and its rows for the items.
const char* const kShareHeading = N_("Keldrum 今日の一問 ");
}  // namespace

int IsDailyDate(const char* text) {
    // Digits and dashes only, by place: scanf's numbers would take signs,
    // spaces and short fields ("2024-+2-01").
    if (!text) return 0;
    int value[3] = {0, 0, 0};
    // (The text's end stops the walk: it is neither a digit nor a dash.)
    for (int i = 0; i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return 0;
        if (!dash) value[i / 4] = value[i / 4] * 10 + (text[i] - '0');  // year, month, day
    }
    if (text[10] != '\0') return 0;
    const int y = value[0], m = value[1], d = value[2];
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1970 || m < 1 || m > 12 || d < 1) return 0;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0) ? 1 : 0;
}

std::string DailyDate() {
    if (!g_daily.forcedDate.empty()) return g_daily.forcedDate;
    std::time_t now = static_cast<std::time_t>(CurrentTimeSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::uint32_t DailySeed(const char* date) {
    // FNV-1a over the date; the same on every machine.
    std::uint32_t hash = 2166136261u;
    for (const char* c = "keldrum daily "; *c; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    for (const char* c = date; c && *c; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    return hash ? hash : 1u;
}

int DailyDraw(DailyRandom* random, int n) {
    std::uint32_t x = random->state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random->state = x;
    // The draw's high bits scaled to 0..n-1: xorshift's low bits are its weakest.
    return static_cast<int>((static_cast<std::uint64_t>(x) * static_cast<std::uint32_t>(n)) >> 32);
}

int DailyTaken(const char* date) { return DailyTried(date) || g_settings.dailyTried == date; }

void NoteDailyTry(const char* date) {
    if (!g_daily.forcedDate.empty()) return;
    g_settings.dailyTried = date;
    if (g_paths.settingsFile.empty()) return;
    // The file's own choices, not this run's (--windowed, --fullscreen), are written back.
    PlayerSettings kept = ReadSettingsFile(g_paths.settingsFile);
    kept.dailyTried = date;
    WriteSettingsFile(g_paths.settingsFile, kept);
}

void BeginDailyMatch(const char* date) {
    std::snprintf(g_daily.date, sizeof g_daily.date, "%s", date);
    g_match.difficulty = DailyDifficulty;
    g_match.dailyMatch = 1;
    g_daily.random.state = DailySeed(g_daily.date);
}

std::string DailyShareTextOf(const char* date, bool won, int turns, const ReviewCommand* commands, int count) {
    std::string text = Tr(kShareHeading);
    text += date;
    char line[32];
    if (won)
        std::snprintf(line, sizeof line, " %d/20", turns);
    else
        std::snprintf(line, sizeof line, " X/20");
    text += line;
    text += "\n";
    for (int i = 0; i < count; ++i) {
        const ReviewCommand& c = commands[i];
        if (const ItemRule* item = ItemOfLogCode(c.code)) {
            text += item->shareLine;
            continue;
        }
        for (int k = 0; k < 3; ++k) text += k < c.eat ? "🟩" : k < c.eat + c.bite ? "🟨" : "⬜";
        text += "\n";
    }
    return text;
}

std::string DailyShareText(const char* date) {
    const MatchState& m = g_match;
    static ReviewCommand commands[ReviewTurnCapacity];
    const int count = CommandsOfCurrentMatch(commands, ReviewTurnCapacity);
    return DailyShareTextOf(date, m.matchOutcome == OutcomePlayerWon, m.turnCount, commands, count);
}
