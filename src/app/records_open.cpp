// Opening the match history: the files beside it looked at first, the
// schema made or brought up to date, the whole file's check, and a damaged
// file moved aside for a fresh one.
#include "app/records_open.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/stat.h>

#include "app/files.h"
#include "app/posix_compat.h"
#include "app/records.h"

namespace {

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
// Version 3: the player's first command answered against a new CPU number
// (High Tide swaps it), so a review counts from the new number on.
const char* const UpgradeTo3 = "ALTER TABLE matches ADD COLUMN number_changed_at INTEGER;";

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The history file and the files SQLite keeps beside it.
const char* const kRecordsFileSuffixes[] = {"", "-journal", "-wal", "-shm"};

// SQLite opens each of them as a file, on the game's thread: a FIFO there
// would block it for good (a journal is opened to see whether it is hot).
// So each is looked at first without opening it; what is in the way, or "".
std::string SpecialFileAmong(const std::string& path) {
    for (const char* suffix : kRecordsFileSuffixes) {
        const std::string name = path + suffix;
        struct stat info;
        if (stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return name + ": " + NotAFileReason(info.st_mode);
    }
    return "";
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

enum OpenResult { OpenDone, OpenDamaged, OpenBusy, OpenFailed };

OpenResult ResultOf(int rc) { return RecordsBusy(rc) ? OpenBusy : RecordsDamaged(rc) ? OpenDamaged : OpenFailed; }

// Brings the file to the current version in one transaction.
OpenResult PrepareSchema(sqlite3* db, std::string* why) {
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        *why = sqlite3_errmsg(db);
        return ResultOf(rc);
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
    if (rc == SQLITE_OK && version < 3) rc = Exec(db, UpgradeTo3);
    if (rc == SQLITE_OK && version < RecordsSchemaVersion) {
        rc = Exec(db, ("PRAGMA user_version = " + std::to_string(RecordsSchemaVersion)).c_str());
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        *why = sqlite3_errmsg(db);
        Exec(db, "ROLLBACK");
        return ResultOf(rc);
    }
    return OpenDone;
}

// Opens the file and brings it up to date; the whole file is not read
// (see CheckHistoryFile), so this is quick whatever its size.
OpenResult TryOpen(const std::string& path, int busyWaitMs, sqlite3** out, std::string* why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return RecordsDamaged(rc) ? OpenDamaged : OpenFailed;
    }
    sqlite3_busy_timeout(db, busyWaitMs);
    const OpenResult result = PrepareSchema(db, why);
    if (result == OpenDone) {
        Exec(db, "PRAGMA foreign_keys = ON");
        Exec(db, "PRAGMA synchronous = FULL");
        *out = db;
    } else {
        sqlite3_close(db);
    }
    return result;
}

// The open file, or null when it is not kept, said on stderr.
sqlite3* Kept(OpenResult result, sqlite3* db, const std::string& path, const std::string& why) {
    if (result == OpenDone) return db;
    if (result == OpenBusy) {
        std::fprintf(stderr,
                     "keldrum: the match history %s is held by another running copy of the game; "
                     "matches of this run are not recorded\n",
                     path.c_str());
    } else {
        std::fprintf(stderr, "keldrum: cannot keep the match history in %s: %s; matches are not recorded\n",
                     path.c_str(), why.c_str());
    }
    return nullptr;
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
    for (const char* suffix : kRecordsFileSuffixes) {
        std::string from = path + suffix;
        if (*suffix && FileExists(from)) std::rename(from.c_str(), (aside + suffix).c_str());
    }
    return aside;
}

}  // namespace

bool RecordsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool RecordsDamaged(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

sqlite3* OpenHistoryFile(const std::string& path, int busyWaitMs) {
    sqlite3* db = nullptr;
    std::string why = SpecialFileAmong(path);
    const OpenResult result = why.empty() ? TryOpen(path, busyWaitMs, &db, &why) : OpenFailed;
    if (result == OpenDamaged) return StartHistoryAfresh(nullptr, path, busyWaitMs, why);
    return Kept(result, db, path, why);
}

sqlite3* StartHistoryAfresh(sqlite3* db, const std::string& path, int busyWaitMs, const std::string& why) {
    sqlite3_close(db);
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
        std::fprintf(stderr,
                     "keldrum: the match history %s is damaged (%s) and could not be moved aside: %s; "
                     "matches are not recorded\n",
                     path.c_str(), why.c_str(), std::strerror(errno));
        return nullptr;
    }
    std::fprintf(stderr, "keldrum: the match history %s was damaged (%s); moved it to %s and started a new one\n",
                 path.c_str(), why.c_str(), aside.c_str());
    sqlite3* fresh = nullptr;
    std::string whyNot;
    const OpenResult result = TryOpen(path, busyWaitMs, &fresh, &whyNot);
    return Kept(result, fresh, path, whyNot);
}

int CheckHistoryFile(sqlite3** db, const std::string& path, int busyWaitMs) {
    std::string verdict;
    const int rc = QuickCheck(*db, &verdict);
    if (rc == SQLITE_OK && verdict == "ok") return 1;
    if (rc != SQLITE_OK && !RecordsDamaged(rc)) return 0;  // held by another copy: looked at another time
    const std::string why = rc != SQLITE_OK ? std::string(sqlite3_errmsg(*db)) : "check failed: " + verdict;
    *db = StartHistoryAfresh(*db, path, busyWaitMs, why);
    return 1;
}
