/*
 * Keeps the history of matches in an SQLite file, one row in matches for each match and one in
 * calls for each command played. BeginRecordedMatch notes what is being played, NoteItemAnswer
 * adds the items' answers along the way, and FinishRecordedMatch writes the result, reading the
 * rest from g_match, which must still hold the match then. A daily match gets a placeholder row at
 * its start, which the final row replaces. Writes go through WriteMatch, which does nothing while
 * no file is open. The connection and the match under way share g_records.
 */
#include "app/records.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/data_paths.h"
#include "app/records_open.h"
#include "match/item_rules.h"

namespace {

struct RecordsState {
    sqlite3* db;
    std::string path;
    int busyWaitMs;
    int checked;  // the whole file read through since it was opened
    // Indexed like the player's call log: entry i answers call i. An empty string means that no
    // answer was noted, and is stored as NULL.
    char itemAnswers[LogCapacity][24];
    // The match under way.
    int underway;
    int mode, level;
    // Room for ten characters and the terminator; empty when the match under way is not a daily
    // one.
    char dailyDate[11];
    int exitHookSet;
};
RecordsState g_records = {nullptr, "", RecordsBusyWaitMs, 0, {}, 0, 0, 0, "", 0};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Keeps leading zeros, which a number would lose: {0, 4, 7} gives "047".
std::string Digits(const int d[3]) {
    char text[8];
    std::snprintf(text, sizeof text, "%d%d%d", d[0], d[1], d[2]);
    return text;
}

// An item is stored under its recordName, a number call as three digits: 12 becomes "012".
std::string CallText(const CallEntry& e) {
    if (const ItemRule* item = ItemOfKind(e.kind)) return item->recordName;
    char text[8];
    std::snprintf(text, sizeof text, "%03d", e.number);
    return text;
}

// Writes the player's calls, then the CPU's, each side numbered from 1. A side stops at its first
// unanswered number call. Runs inside the caller's transaction, so an error code returned here
// undoes the match row as well.
int WriteCalls(sqlite3* db, long long matchId) {
    const MatchState& m = g_match;
    Statement insert(db,
                     "INSERT INTO calls(match_id, side, seq, command, eat, bite, item_answer) "
                     "VALUES(?, ?, ?, ?, ?, ?, ?)");
    if (!insert.st) return SQLITE_ERROR;
    for (int side = 0; side < 2; ++side) {
        const CallLog& log = side == 0 ? m.playerCallLog : m.cpuCallLog;
        for (int i = 0; i < log.count; ++i) {
            const CallEntry& e = log.entries[i];
            const bool item = e.kind != CallNumber;
            if (!item && e.answer.eat < 0) break;  // a call not answered yet
            // SQLite refuses new bindings on a statement that has been stepped until it is reset;
            // on the first round this changes nothing.
            sqlite3_reset(insert.st);
            sqlite3_bind_int64(insert.st, 1, matchId);
            sqlite3_bind_text(insert.st, 2, side == 0 ? "player" : "cpu", -1, SQLITE_STATIC);
            sqlite3_bind_int(insert.st, 3, i + 1);
            const std::string command = CallText(e);
            sqlite3_bind_text(insert.st, 4, command.c_str(), -1, SQLITE_TRANSIENT);
            if (item) {
                // A reset keeps the old bindings, so the columns that do not apply must be set to
                // NULL, or the row before would show through.
                sqlite3_bind_null(insert.st, 5);
                sqlite3_bind_null(insert.st, 6);
                if (g_records.itemAnswers[i][0])
                    sqlite3_bind_text(insert.st, 7, g_records.itemAnswers[i], -1, SQLITE_TRANSIENT);
                else
                    sqlite3_bind_null(insert.st, 7);
            } else {
                sqlite3_bind_int(insert.st, 5, e.answer.eat);
                sqlite3_bind_int(insert.st, 6, e.answer.bite);
                sqlite3_bind_null(insert.st, 7);
            }
            int rc = sqlite3_step(insert.st);
            if (rc != SQLITE_DONE) return rc;
        }
    }
    return SQLITE_OK;
}

int InsertMatch(sqlite3* db, int mode, int level, int outcome, const char* dailyDate, bool withCalls) {
    const MatchState& m = g_match;
    Statement insert(db,
                     "INSERT INTO matches(mode, level, played_at, outcome, turns, score, player_number, cpu_number,"
                     " daily_date, number_changed_at) VALUES(?, ?, datetime('now', 'localtime'), ?, ?, ?, ?, ?, ?, ?)");
    if (!insert.st) return SQLITE_ERROR;
    sqlite3_bind_text(insert.st, 1, RecordModeName(mode), -1, SQLITE_STATIC);
    sqlite3_bind_int(insert.st, 2, level);
    sqlite3_bind_text(insert.st, 3, RecordOutcomeName(outcome), -1, SQLITE_STATIC);
    // An abandoned match counts the commands played, not the turn left.
    const int turns = m.playerCallLog.count;
    // A placeholder, written without calls, has 0 turns. A match abandoned after 3 player calls
    // stores 3, whatever turnCount says.
    sqlite3_bind_int(insert.st, 4, !withCalls ? 0 : outcome == RecordAbandoned ? turns : m.turnCount);
    sqlite3_bind_int(insert.st, 5, outcome == RecordWon ? MatchScore(m.bills, m.turnCount) : 0);
    const std::string player = Digits(m.playerSecret), cpu = Digits(m.cpuSecret);
    // In practice the player's number is stored as NULL, not as digits.
    if (m.difficulty == DifficultyPractice)
        sqlite3_bind_null(insert.st, 6);
    else
        sqlite3_bind_text(insert.st, 6, player.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.st, 7, cpu.c_str(), -1, SQLITE_TRANSIENT);
    if (dailyDate && *dailyDate)
        sqlite3_bind_text(insert.st, 8, dailyDate, -1, SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(insert.st, 8);
    if (m.oldNumberRows > 0)
        sqlite3_bind_int(insert.st, 9, m.oldNumberRows);
    else
        sqlite3_bind_null(insert.st, 9);
    int rc = sqlite3_step(insert.st);
    if (rc != SQLITE_DONE) return rc;
    // The match's row id is taken before WriteCalls inserts rows of its own, which would change
    // it.
    return withCalls ? WriteCalls(db, sqlite3_last_insert_rowid(db)) : SQLITE_OK;
}

void ReportWriteProblem(int rc, const std::string& why) {
    if (RecordsBusy(rc)) {
        std::fprintf(stderr,
                     "keldrum: the match history %s is held by another running copy of the game; "
                     "this match is not recorded\n",
                     g_records.path.c_str());
    } else {
        std::fprintf(stderr, "keldrum: could not record the match in %s: %s\n", g_records.path.c_str(), why.c_str());
    }
}

// One transaction: the placeholder of the day goes, the match comes. The
// result code; *why says what went wrong (before the rollback forgets it).
int WriteMatchTo(sqlite3* db, int mode, int level, int outcome, const char* dailyDate, bool withCalls,
                 std::string* why) {
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && dailyDate && *dailyDate) {
        Statement drop(db, "DELETE FROM matches WHERE daily_date = ?");
        rc = drop.st ? SQLITE_OK : SQLITE_ERROR;
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(drop.st, 1, dailyDate, -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(drop.st);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK) rc = InsertMatch(db, mode, level, outcome, dailyDate, withCalls);
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        *why = sqlite3_errmsg(db);
        // Also reached when BEGIN failed; there is then nothing to roll back, and the error it
        // gives is ignored.
        Exec(db, "ROLLBACK");
    }
    return rc;
}

// The whole file is read only by the records screen's check, so damage
// may first show here: the file is then moved aside and the match written
// to a fresh one.
int WriteMatch(int mode, int level, int outcome, const char* dailyDate, bool withCalls) {
    if (!g_records.db) return -1;
    std::string why;
    int rc = WriteMatchTo(g_records.db, mode, level, outcome, dailyDate, withCalls, &why);
    if (RecordsDamaged(rc)) {
        // The old connection is handed over and must not be used again. If no new file can be
        // opened, db is null, rc keeps the damage code and the problem is reported below.
        g_records.db = StartHistoryAfresh(g_records.db, g_records.path, g_records.busyWaitMs, why);
        g_records.checked = 1;
        if (g_records.db) rc = WriteMatchTo(g_records.db, mode, level, outcome, dailyDate, withCalls, &why);
    }
    if (rc != SQLITE_OK) {
        ReportWriteProblem(rc, why);
        return -1;
    }
    return 0;
}

}  // namespace

std::string RecordsPathBesideSave(const std::string& saveFile) { return FileBeside(saveFile, "records.sqlite3"); }

// Closes any file already open first. The path is kept even when opening fails, and -1 is then
// returned.
int OpenRecords(const std::string& path, int busyWaitMs) {
    CloseRecords();
    g_records.path = path;
    g_records.busyWaitMs = busyWaitMs;
    g_records.checked = 0;
    g_records.db = OpenHistoryFile(path, busyWaitMs);
    return g_records.db ? 0 : -1;
}

void CheckRecords() {
    if (g_records.db && !g_records.checked)
        g_records.checked = CheckHistoryFile(&g_records.db, g_records.path, g_records.busyWaitMs);
}

void CloseRecords() {
    if (g_records.db) sqlite3_close(g_records.db);
    g_records.db = nullptr;
}

int RecordsOpen() { return g_records.db ? 1 : 0; }

sqlite3* RecordsDatabase() { return g_records.db; }

static void RecordAbandonedOnExit() { FinishRecordedMatch(RecordAbandoned); }

// Call before the first command, since it clears the item answers of the match before.
void BeginRecordedMatch(int mode, int level, const char* dailyDate) {
    std::memset(g_records.itemAnswers, 0, sizeof g_records.itemAnswers);
    g_records.underway = 1;
    g_records.mode = mode;
    g_records.level = level;
    std::snprintf(g_records.dailyDate, sizeof g_records.dailyDate, "%s", dailyDate ? dailyDate : "");
    // atexit would add the handler again at each call, so it is registered once for the whole run.
    if (!g_records.exitHookSet) {
        std::atexit(RecordAbandonedOnExit);
        g_records.exitHookSet = 1;
    }
    // The placeholder makes the day count as tried even if the program dies before the match ends.
    if (g_records.dailyDate[0]) WriteMatch(RecordModeDaily, level, RecordAbandoned, g_records.dailyDate, false);
}

int FinishRecordedMatch(int outcome) {
    if (!g_records.underway) return -1;
    // Cleared before writing, so a second call, such as the one at exit, records nothing more.
    g_records.underway = 0;
    const bool daily = g_records.dailyDate[0] != 0;
    // A match left before any player call is not recorded, except a daily one, whose placeholder
    // is written anew.
    if (outcome == RecordAbandoned && g_match.playerCallLog.count == 0 && !daily) return -1;
    return WriteMatch(g_records.mode, g_records.level, outcome, daily ? g_records.dailyDate : nullptr, true);
}

// Files the answer under the player's latest call, so it must run after that call is logged and
// before the next. A number call leaves its slot empty.
void NoteItemAnswer() {
    const MatchState& m = g_match;
    const int last = m.playerCallLog.count - 1;
    if (last < 0) return;
    char* out = g_records.itemAnswers[last];
    if (const ItemRule* item = ItemOfKind(m.playerCallLog.entries[last].kind))
        item->recordAnswer(out, sizeof g_records.itemAnswers[0]);
}

int RecordCurrentMatch(int mode, int level, int outcome, const char* dailyDate) {
    return WriteMatch(mode, level, outcome, dailyDate, true);
}

// The placeholder counts too, so a daily match merely begun gives 1. With no file open or a null
// date the answer is 0.
int DailyTried(const char* dailyDate) {
    if (!g_records.db || !dailyDate) return 0;
    Statement find(g_records.db, "SELECT count(*) FROM matches WHERE daily_date = ?");
    if (!find.st) return 0;
    sqlite3_bind_text(find.st, 1, dailyDate, -1, SQLITE_TRANSIENT);
    return sqlite3_step(find.st) == SQLITE_ROW && sqlite3_column_int(find.st, 0) > 0 ? 1 : 0;
}
