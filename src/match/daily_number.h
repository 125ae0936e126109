// The daily number: a VS match at Hard whose CPU number and CPU draws follow
// from the date alone, one try per day, and the share text of its result.
#pragma once

#include <cstdint>
#include <string>

#include "match/match_state.h"

enum { DailyDifficulty = DifficultyHard };

// The daily match's own random numbers: Marsaglia's xorshift32 (shifts 13,
// 17, 5) in exact 32-bit arithmetic. The C library's rand differs between
// systems (glibc and the Windows runtime give other sequences for one
// seed), and players compare their days.
struct DailyRandom {
    std::uint32_t state;  // never 0
};

// Program-wide: the day chosen with --daily-date ("" for today), and the
// date and the generator of the daily match being played.
struct DailyState {
    std::string forcedDate;
    char date[11];
    DailyRandom random;
};
extern DailyState g_daily;

// 1 for a real calendar date written YYYY-MM-DD.
int IsDailyDate(const char* text);
// The day of the daily number: --daily-date's, else today's local date.
std::string DailyDate();
// The seed of the day (never 0).
std::uint32_t DailySeed(const char* date);
// The generator's next draw, 0..n-1 (n from 1 to 2^31 - 1).
int DailyDraw(DailyRandom* random, int n);
// 1 when the day's one try is taken: in the match history, or in the
// settings file, which keeps the day where no history can be kept.
int DailyTaken(const char* date);
// Notes in the settings file that today's try is taken. A day chosen with
// --daily-date is not noted: that entry is open whatever was tried.
void NoteDailyTry(const char* date);
// Makes the match about to start the daily number of `date`.
void BeginDailyMatch(const char* date);
// The result to share: the date, the turns and a grid of the answers by
// EAT and BITE, without any number. Of the match just played, or of one
// from the records (won in `turns`, or not; the player's commands).
std::string DailyShareText(const char* date);
struct ReviewCommand;
std::string DailyShareTextOf(const char* date, bool won, int turns, const ReviewCommand* commands, int count);
