#include "app/records.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <sys/stat.h>

#include "app/data_paths.h"
#include "app/posix_compat.h"
#include "match/item_rules.h"

namespace {

struct RecordsState {
    sqlite3* db;
    std::string path;
    char itemAnswers[LogCapacity][24];
    // The match under way.
    int underway;
    int mode, level;
    char dailyDate[11];
    int exitHookSet;
};
RecordsState g_records = {nullptr, "", {}, 0, 0, 0, "", 0};

// The first schema: the matches and every call of both sides.
const char* const SchemaVersion1 =
    "CREATE TABLE matches("
    " id INTEGER PRIMARY KEY,"
    " mode TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " played_at TEXT NOT NULL,"
    " outcome TEXT NOT NULL,"
    " turns INTEGER NOT NULL,"
    " score INTEGER NOT NULL,"
    " player_number TEXT,"
    " cpu_number TEXT NOT NULL);"
    "CREATE TABLE calls("
    " match_id INTEGER NOT NULL REFERENCES matches(id) ON DELETE CASCADE,"
    " side TEXT NOT NULL,"
    " seq INTEGER NOT NULL,"
    " command TEXT NOT NULL,"
    " eat INTEGER,"
    " bite INTEGER,"
    " PRIMARY KEY(match_id, side, seq));";

// Version 2: the daily number's date (one try per day) and the items' answers.
const char* const UpgradeTo2 =
    "ALTER TABLE matches ADD COLUMN daily_date TEXT;"
    "ALTER TABLE calls ADD COLUMN item_answer TEXT;"
    "CREATE UNIQUE INDEX matches_daily_date ON matches(daily_date) WHERE daily_date IS NOT NULL;";

const char* const kModeNames[] = {"vs", "story", "daily"};

const char* OutcomeName(int outcome) {
    switch (outcome) {
        case RecordWon: return "won";
        case RecordLost: return "lost";
        case RecordDraw: return "draw";
        default: return "abandoned";
    }
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The one integer a query of a single row and column gives.
int QueryInt(sqlite3* db, const char* sql, int* value) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            *value = sqlite3_column_int(st, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

int UserVersion(sqlite3* db, int* version) { return QueryInt(db, "PRAGMA user_version", version); }

int TableCount(sqlite3* db, int* count) { return QueryInt(db, "SELECT count(*) FROM sqlite_schema", count); }

// "ok", or what the check found; the result code of the check itself.
int QuickCheck(sqlite3* db, std::string* verdict) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            *verdict = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

enum OpenResult { OpenDone, OpenDamaged, OpenBusy, OpenFailed };

// Brings the file to the current version in one transaction.
OpenResult PrepareSchema(sqlite3* db, std::string* why) {
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        *why = sqlite3_errmsg(db);
        return IsBusy(rc) ? OpenBusy : IsDamage(rc) ? OpenDamaged : OpenFailed;
    }
    int version = 0, tables = 0;
    rc = UserVersion(db, &version);
    if (rc == SQLITE_OK) rc = TableCount(db, &tables);
    if (rc == SQLITE_OK && version == 0 && tables > 0) {
        Exec(db, "ROLLBACK");
        *why = "not a Keldrum match history";
        return OpenDamaged;
    }
    if (rc == SQLITE_OK && version > RecordsSchemaVersion) {
        Exec(db, "ROLLBACK");
        *why = "written by a newer Keldrum (version " + std::to_string(version) + ")";
        return OpenFailed;
    }
    if (rc == SQLITE_OK && version == 0) rc = Exec(db, SchemaVersion1);
    if (rc == SQLITE_OK && version < 2) rc = Exec(db, UpgradeTo2);
    if (rc == SQLITE_OK && version < RecordsSchemaVersion) {
        rc = Exec(db, ("PRAGMA user_version = " + std::to_string(RecordsSchemaVersion)).c_str());
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        *why = sqlite3_errmsg(db);
        Exec(db, "ROLLBACK");
        return IsBusy(rc) ? OpenBusy : IsDamage(rc) ? OpenDamaged : OpenFailed;
    }
    return OpenDone;
}

OpenResult TryOpen(const std::string& path, int busyWaitMs, sqlite3** out, std::string* why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return IsDamage(rc) ? OpenDamaged : OpenFailed;
    }
    sqlite3_busy_timeout(db, busyWaitMs);
    std::string verdict;
    rc = QuickCheck(db, &verdict);
    OpenResult result = OpenDone;
    if (rc != SQLITE_OK) {
        *why = sqlite3_errmsg(db);
        result = IsBusy(rc) ? OpenBusy : IsDamage(rc) ? OpenDamaged : OpenFailed;
    } else if (verdict != "ok") {
        *why = "check failed: " + verdict;
        result = OpenDamaged;
    } else {
        result = PrepareSchema(db, why);
    }
    if (result == OpenDone) {
        Exec(db, "PRAGMA foreign_keys = ON");
        Exec(db, "PRAGMA synchronous = FULL");
        *out = db;
    } else {
        sqlite3_close(db);
    }
    return result;
}

// path.damaged-YYYYMMDD-HHMMSS (with -2, -3... when taken).
std::string AsideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = path + ".damaged-" + stamp;
    for (int n = 2; FileExists(name); ++n) name = path + ".damaged-" + stamp + "-" + std::to_string(n);
    return name;
}

// Moves the file and its journals aside; the new name, "" on failure.
std::string MoveAside(const std::string& path) {
    std::string aside = AsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) return "";
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::string from = path + suffix;
        if (FileExists(from)) std::rename(from.c_str(), (aside + suffix).c_str());
    }
    return aside;
}

std::string Digits(const int d[3]) {
    char text[8];
    std::snprintf(text, sizeof text, "%d%d%d", d[0], d[1], d[2]);
    return text;
}

std::string CallText(const CallEntry& e) {
    if (const ItemRule* item = ItemOfKind(e.kind)) return item->recordName;
    char text[8];
    std::snprintf(text, sizeof text, "%03d", e.number);
    return text;
}

struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
};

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
            sqlite3_reset(insert.st);
            sqlite3_bind_int64(insert.st, 1, matchId);
            sqlite3_bind_text(insert.st, 2, side == 0 ? "player" : "cpu", -1, SQLITE_STATIC);
            sqlite3_bind_int(insert.st, 3, i + 1);
            const std::string command = CallText(e);
            sqlite3_bind_text(insert.st, 4, command.c_str(), -1, SQLITE_TRANSIENT);
            if (item) {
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
                     " daily_date) VALUES(?, ?, datetime('now', 'localtime'), ?, ?, ?, ?, ?, ?)");
    if (!insert.st) return SQLITE_ERROR;
    sqlite3_bind_text(insert.st, 1, kModeNames[mode], -1, SQLITE_STATIC);
    sqlite3_bind_int(insert.st, 2, level);
    sqlite3_bind_text(insert.st, 3, OutcomeName(outcome), -1, SQLITE_STATIC);
    // An abandoned match counts the commands played, not the turn left.
    const int turns = m.playerCallLog.count;
    sqlite3_bind_int(insert.st, 4, !withCalls ? 0 : outcome == RecordAbandoned ? turns : m.turnCount);
    sqlite3_bind_int(insert.st, 5, outcome == RecordWon ? MatchScore(m.bills, m.turnCount) : 0);
    const std::string player = Digits(m.playerSecret), cpu = Digits(m.cpuSecret);
    if (m.difficulty == DifficultyPractice)
        sqlite3_bind_null(insert.st, 6);
    else
        sqlite3_bind_text(insert.st, 6, player.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.st, 7, cpu.c_str(), -1, SQLITE_TRANSIENT);
    if (dailyDate && *dailyDate)
        sqlite3_bind_text(insert.st, 8, dailyDate, -1, SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(insert.st, 8);
    int rc = sqlite3_step(insert.st);
    if (rc != SQLITE_DONE) return rc;
    return withCalls ? WriteCalls(db, sqlite3_last_insert_rowid(db)) : SQLITE_OK;
}

void ReportWriteProblem(int rc) {
    if (IsBusy(rc)) {
        std::fprintf(stderr,
                     "keldrum: the match history %s is held by another running copy of the game; "
                     "this match is not recorded\n",
                     g_records.path.c_str());
    } else {
        std::fprintf(stderr, "keldrum: could not record the match in %s: %s\n", g_records.path.c_str(),
                     g_records.db ? sqlite3_errmsg(g_records.db) : "not open");
    }
}

// One transaction: the placeholder of the day goes, the match comes.
int WriteMatch(int mode, int level, int outcome, const char* dailyDate, bool withCalls) {
    sqlite3* db = g_records.db;
    if (!db) return -1;
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        ReportWriteProblem(rc);
        return -1;
    }
    if (dailyDate && *dailyDate) {
        Statement drop(db, "DELETE FROM matches WHERE daily_date = ?");
        rc = drop.st ? SQLITE_OK : SQLITE_ERROR;
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(drop.st, 1, dailyDate, -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(drop.st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        }
    }
    if (rc == SQLITE_OK) rc = InsertMatch(db, mode, level, outcome, dailyDate, withCalls);
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        ReportWriteProblem(rc);
        Exec(db, "ROLLBACK");
        return -1;
    }
    return 0;
}

// Days since 1970-01-01 of a "YYYY-MM-DD" date, or -1.
long DayNumber(const std::string& date) {
    int y = 0, mo = 0, d = 0;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d", &y, &mo, &d) != 3) return -1;
    y -= mo <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void Count(LevelRecord* r, int outcome, int turns, int score, long long* winTurns) {
    r->played += 1;
    if (outcome == RecordWon) {
        r->won += 1;
        r->currentStreak += 1;
        if (r->currentStreak > r->bestStreak) r->bestStreak = r->currentStreak;
        if (score > r->bestScore) r->bestScore = score;
        *winTurns += turns;
        if (turns >= 1 && turns <= RecordsMaxTurns) r->winsByTurns[turns] += 1;
    } else {
        r->currentStreak = 0;
    }
}

int OutcomeOf(const char* name) {
    if (!name) return RecordAbandoned;
    if (std::strcmp(name, "won") == 0) return RecordWon;
    if (std::strcmp(name, "lost") == 0) return RecordLost;
    if (std::strcmp(name, "draw") == 0) return RecordDraw;
    return RecordAbandoned;
}

}  // namespace

std::string RecordsPathBesideSave(const std::string& saveFile) { return FileBeside(saveFile, "records.sqlite3"); }

int OpenRecords(const std::string& path, int busyWaitMs) {
    CloseRecords();
    g_records.path = path;
    sqlite3* db = nullptr;
    std::string why;
    OpenResult result = TryOpen(path, busyWaitMs, &db, &why);
    if (result == OpenDamaged) {
        std::string aside = MoveAside(path);
        if (aside.empty()) {
            std::fprintf(stderr,
                         "keldrum: the match history %s is damaged (%s) and could not be moved aside: %s; "
                         "matches are not recorded\n",
                         path.c_str(), why.c_str(), std::strerror(errno));
            return -1;
        }
        std::fprintf(stderr, "keldrum: the match history %s was damaged (%s); moved it to %s and started a new one\n",
                     path.c_str(), why.c_str(), aside.c_str());
        result = TryOpen(path, busyWaitMs, &db, &why);
    }
    if (result == OpenBusy) {
        std::fprintf(stderr,
                     "keldrum: the match history %s is held by another running copy of the game; "
                     "matches of this run are not recorded\n",
                     path.c_str());
        return -1;
    }
    if (result != OpenDone) {
        std::fprintf(stderr, "keldrum: cannot keep the match history in %s: %s; matches are not recorded\n",
                     path.c_str(), why.c_str());
        return -1;
    }
    g_records.db = db;
    return 0;
}

void CloseRecords() {
    if (g_records.db) sqlite3_close(g_records.db);
    g_records.db = nullptr;
}

int RecordsOpen() { return g_records.db ? 1 : 0; }

static void RecordAbandonedOnExit() { FinishRecordedMatch(RecordAbandoned); }

void BeginRecordedMatch(int mode, int level, const char* dailyDate) {
    std::memset(g_records.itemAnswers, 0, sizeof g_records.itemAnswers);
    g_records.underway = 1;
    g_records.mode = mode;
    g_records.level = level;
    std::snprintf(g_records.dailyDate, sizeof g_records.dailyDate, "%s", dailyDate ? dailyDate : "");
    if (!g_records.exitHookSet) {
        std::atexit(RecordAbandonedOnExit);
        g_records.exitHookSet = 1;
    }
    if (g_records.dailyDate[0]) WriteMatch(RecordModeDaily, level, RecordAbandoned, g_records.dailyDate, false);
}

int FinishRecordedMatch(int outcome) {
    if (!g_records.underway) return -1;
    g_records.underway = 0;
    const bool daily = g_records.dailyDate[0] != 0;
    if (outcome == RecordAbandoned && g_match.playerCallLog.count == 0 && !daily) return -1;
    return WriteMatch(g_records.mode, g_records.level, outcome, daily ? g_records.dailyDate : nullptr, true);
}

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

int DailyTried(const char* dailyDate) {
    if (!g_records.db || !dailyDate) return 0;
    Statement find(g_records.db, "SELECT count(*) FROM matches WHERE daily_date = ?");
    if (!find.st) return 0;
    sqlite3_bind_text(find.st, 1, dailyDate, -1, SQLITE_TRANSIENT);
    return sqlite3_step(find.st) == SQLITE_ROW && sqlite3_column_int(find.st, 0) > 0 ? 1 : 0;
}

RecordsSummary ReadRecordsSummary(const char* today) {
    RecordsSummary s{};
    if (!g_records.db) return s;
    Statement rows(g_records.db,
                   "SELECT mode, level, outcome, turns, score, daily_date FROM matches "
                   "ORDER BY coalesce(daily_date, ''), id");
    if (!rows.st) return s;
    long long winTurns[5] = {}, dailyWinTurns = 0;
    int storyRun = 0;
    long lastDailyDay = -10;
    while (sqlite3_step(rows.st) == SQLITE_ROW) {
        const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(rows.st, 0));
        const int level = sqlite3_column_int(rows.st, 1);
        const int outcome = OutcomeOf(reinterpret_cast<const char*>(sqlite3_column_text(rows.st, 2)));
        const int turns = sqlite3_column_int(rows.st, 3);
        const int score = sqlite3_column_int(rows.st, 4);
        const char* date = reinterpret_cast<const char*>(sqlite3_column_text(rows.st, 5));
        if (!mode) continue;
        if (std::strcmp(mode, "vs") == 0 && level >= 1 && level <= 4) {
            Count(&s.vs[level], outcome, turns, score, &winTurns[level]);
        } else if (std::strcmp(mode, "daily") == 0 && date) {
            // A missed day breaks the daily streak.
            const long day = DayNumber(date);
            if (day != lastDailyDay + 1) s.daily.currentStreak = 0;
            lastDailyDay = day;
            Count(&s.daily, outcome, turns, score, &dailyWinTurns);
            if (today && std::strcmp(today, date) == 0) s.dailyTriedToday = 1;
        } else if (std::strcmp(mode, "story") == 0) {
            if (outcome == RecordWon) {
                s.storyWon += 1;
                storyRun = level == 1 ? 1 : storyRun + 1;
                if (storyRun > s.storyBestRun) s.storyBestRun = storyRun;
                if (level == 4) s.storyCleared += 1;
            } else {
                storyRun = 0;
            }
        }
    }
    for (int level = 1; level <= 4; ++level)
        if (s.vs[level].won > 0) s.vs[level].averageWinTurns = static_cast<double>(winTurns[level]) / s.vs[level].won;
    if (s.daily.won > 0) s.daily.averageWinTurns = static_cast<double>(dailyWinTurns) / s.daily.won;
    // The current daily streak holds only while today or yesterday is in it.
    if (today && lastDailyDay >= 0 && DayNumber(today) > lastDailyDay + 1) s.daily.currentStreak = 0;
    return s;
}
