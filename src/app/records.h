// The match history: every VS, daily and story match in an SQLite file
// beside the save file, one transaction per match, and the figures the
// records screen shows. A damaged file is moved aside and a fresh one made;
// a file another copy of the game holds locked is waited for briefly and
// then left alone (that match is not recorded). Nothing here stops the game.
#pragma once

#include <string>

#include "match/match_state.h"

enum { RecordsSchemaVersion = 3, RecordsBusyWaitMs = 1500, RecordsMaxTurns = 20 };

// Outcomes as recorded; the first three are matchOutcome's values.
enum { RecordWon = OutcomePlayerWon, RecordLost = OutcomeCpuWon, RecordDraw = OutcomeDraw, RecordAbandoned = 9 };

enum RecordMode { RecordModeVs = 0, RecordModeStory = 1, RecordModeDaily = 2 };

// Opens (making or upgrading it as needed) the history file, without
// reading it all: quick whatever its size. 0 when the history is kept from
// now on, -1 when it is not (reported on stderr).
int OpenRecords(const std::string& path, int busyWaitMs = RecordsBusyWaitMs);
// Reads the whole open file through, once after each opening; a damaged
// file is moved aside and a fresh one made. The records screen calls it as
// it opens, where the player waits on the whole history anyway.
void CheckRecords();
void CloseRecords();
int RecordsOpen();
// records.sqlite3 beside the save file in use.
std::string RecordsPathBesideSave(const std::string& saveFile);

// The item answers of the running match, kept per log index as the match
// goes (the match state holds only the latest). Call after every answer.
void NoteItemAnswer();

// The running match (g_match) is under way once both numbers are hidden:
// `mode` a RecordMode, `level` the difficulty (VS, daily) or the story
// opponent, `dailyDate` "YYYY-MM-DD" for a daily match, else null. A daily
// try is taken at once: a placeholder (abandoned, no calls) is written,
// which the finished match replaces. Forgets the last match's item answers.
void BeginRecordedMatch(int mode, int level, const char* dailyDate);
// Writes the match under way in one transaction with its outcome (one of
// the Record values) and ends it. An abandoned match in which no command
// was played is not written. 0 written, -1 not (or nothing under way).
// A program ending meanwhile (the window closed in the story or the pause)
// writes it as abandoned on its way out.
int FinishRecordedMatch(int outcome);
// The same write without the bookkeeping, for tests and tools.
int RecordCurrentMatch(int mode, int level, int outcome, const char* dailyDate);
// 1 when the day's try has been taken.
int DailyTried(const char* dailyDate);

// ---- figures ---------------------------------------------------------------
// A match abandoned after its first command counts on its own: it neither
// extends nor breaks a streak. One left before (a daily try's placeholder)
// is no match at all.
struct LevelRecord {
    int played;  // finished: won, lost or drawn
    int won, lost, drawn;
    int abandoned;
    int currentStreak, bestStreak;
    int bestScore;                         // 0 = none
    double averageWinTurns;                // 0 when none won
    int winsByTurns[RecordsMaxTurns + 1];  // index = turns of the win
};

enum { RecordsStoryMatches = 4 };

struct RecordsSummary {
    LevelRecord vs[5];  // by difficulty 1..4 (0 unused)
    LevelRecord daily;
    LevelRecord total;  // the four levels and the daily number together; no streaks
    LevelRecord story;  // every story match; no streaks
    // Most matches of the tournament won in order in one run; a run goes on
    // through a start from the lost match (RecordsStoryMatches: cleared).
    int storyBestRun;
    int storyCleared;  // runs won to the end, continued ones too
    int dailyTriedToday;
};

// The figures of the history; all zero when it is not kept.
RecordsSummary ReadRecordsSummary(const char* today);

// ---- past matches -------------------------------------------------------------
struct RecordedMatch {
    long long id;
    int mode;     // a RecordMode
    int level;    // the difficulty, or the story opponent
    int outcome;  // a Record value
    int turns;
    char playedAt[20];   // "YYYY-MM-DD HH:MM:SS", local time
    char dailyDate[11];  // "" but for a daily match
};

// How many matches the history holds, and up to `capacity` of them newest
// first from the `skip`-th on (the number given).
int CountRecordedMatches();
int ReadRecordedMatches(int skip, RecordedMatch* out, int capacity);

// The player's commands of a recorded match, as the review takes them; an
// item of a file older than its answers has them from the CPU's number.
struct ReviewCommand;
int ReadRecordedCommands(long long matchId, ReviewCommand* out, int capacity);
