// Opening the match history's SQLite file, which src/app/records.cpp then
// keeps and records_read.cpp reads. Each function says on stderr why the
// history is not kept when it gives null.
#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement, finalized as it goes out of scope.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql);
    ~Statement();
};

// The open history (null when none is kept), for the readers.
sqlite3* RecordsDatabase();

// The modes and outcomes as the file names them.
const char* RecordModeName(int mode);
int RecordModeOf(const char* name);  // -1 for none
const char* RecordOutcomeName(int outcome);
int RecordOutcomeOf(const char* name);

// Result codes: another copy of the game holds the file; the file is not
// (or no longer) a whole SQLite file.
bool RecordsBusy(int rc);
bool RecordsDamaged(int rc);

// Opens the file, making or bringing up to date its schema. A FIFO or a
// folder in place of the file or of one SQLite keeps beside it is found
// first and the history not kept; a file that is no history is moved aside
// and a fresh one made. Quick: the whole file is not read.
sqlite3* OpenHistoryFile(const std::string& path, int busyWaitMs);
// Reads the whole open file through. 1 when checked: `*db` is the file, or
// a fresh one (or null) where the file was damaged and moved aside; 0 when
// another copy held it and the check waits for another time.
int CheckHistoryFile(sqlite3** db, const std::string& path, int busyWaitMs);
// The open file `db`, found damaged for `why`, is closed and moved aside
// and a fresh one opened in its place.
sqlite3* StartHistoryAfresh(sqlite3* db, const std::string& path, int busyWaitMs, const std::string& why);
