// The daily number: a VS match at Hard whose CPU number and CPU draws follow
// from the date alone, one try per day, and the share text of its result.
#pragma once

#include <string>

#include "match/match_state.h"

enum { DailyDifficulty = DifficultyHard };

// Program-wide: the day chosen with --daily-date ("" for today) and the
// date of the daily match being played.
struct DailyState {
    std::string forcedDate;
    char date[11];
};
extern DailyState g_daily;

// 1 for a real calendar date written YYYY-MM-DD.
int IsDailyDate(const char* text);
// The day of the daily number: --daily-date's, else today's local date.
std::string DailyDate();
// The seed of the day (never 0).
unsigned DailySeed(const char* date);
// Makes the match about to start the daily number of `date`.
void BeginDailyMatch(const char* date);
// The result to share: the date, the turns and a grid of the answers by
// EAT and BITE, without any number. Of the match just played, or of one
// from the records (won in `turns`, or not; the player's commands).
std::string DailyShareText(const char* date);
struct ReviewCommand;
std::string DailyShareTextOf(const char* date, bool won, int turns, const ReviewCommand* commands, int count);
