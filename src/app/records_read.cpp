// Reading the match history: the figures of the records screen, its list of
// past matches and a past match's commands for the review.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

#include "app/records.h"
#include "app/records_open.h"
#include "match/item_rules.h"
#include "match/match_review.h"

namespace {

const char* const kModeNames[] = {"vs", "story", "daily"};

struct OutcomeName {
    int outcome;
    const char* name;
};
const OutcomeName kOutcomeNames[] = {
    {RecordWon, "won"}, {RecordLost, "lost"}, {RecordDraw, "draw"}, {RecordAbandoned, "abandoned"}};

const char* Column(sqlite3_stmt* st, int column) {
    return reinterpret_cast<const char*>(sqlite3_column_text(st, column));
}

// Days since 1970-01-01 of a "YYYY-MM-DD" date, or -1.
long DayNumber(const char* date) {
    int y = 0, mo = 0, d = 0;
    if (!date || std::sscanf(date, "%4d-%2d-%2d", &y, &mo, &d) != 3) return -1;
    y -= mo <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// winTurns sums the turns of the wins, for the average.
void Count(LevelRecord* r, int outcome, int turns, int score, long long* winTurns) {
    if (outcome == RecordAbandoned) {
        r->abandoned += 1;  // left: the streak stands as it was
        return;
    }
    r->played += 1;
    if (outcome != RecordWon) {
        r->lost += outcome == RecordLost;
        r->drawn += outcome == RecordDraw;
        r->currentStreak = 0;
        return;
    }
    r->won += 1;
    r->currentStreak += 1;
    if (r->currentStreak > r->bestStreak) r->bestStreak = r->currentStreak;
    if (score > r->bestScore) r->bestScore = score;
    *winTurns += turns;
    if (turns >= 1 && turns <= RecordsMaxTurns) r->winsByTurns[turns] += 1;
}

void AddInto(LevelRecord* total, const LevelRecord& r) {
    const double turns = total->averageWinTurns * total->won + r.averageWinTurns * r.won;
    total->played += r.played;
    total->won += r.won;
    total->lost += r.lost;
    total->drawn += r.drawn;
    total->abandoned += r.abandoned;
    if (r.bestScore > total->bestScore) total->bestScore = r.bestScore;
    for (int t = 0; t <= RecordsMaxTurns; ++t) total->winsByTurns[t] += r.winsByTurns[t];
    total->averageWinTurns = total->won > 0 ? turns / total->won : 0;
}

// A story match in the tournament's run: `run` is how many of its matches
// have been won in order. A start from the opening begins a new run; a
// start from a lost match (つづきから) goes on with the run it left, so a
// lost or drawn match ends nothing by itself.
void CountStoryRun(RecordsSummary* s, int opponent, int outcome, int* run) {
    if (outcome != RecordWon) return;
    *run = opponent == *run + 1 ? *run + 1 : 1;
    if (*run > s->storyBestRun) s->storyBestRun = *run;
    if (opponent == RecordsStoryMatches) s->storyCleared += 1;
}

// A match left before its first command: a daily try's placeholder.
bool NoMatch(int outcome, int turns) { return outcome == RecordAbandoned && turns == 0; }

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
Statement::~Statement() { sqlite3_finalize(st); }

const char* RecordModeName(int mode) { return mode >= 0 && mode <= RecordModeDaily ? kModeNames[mode] : "vs"; }

int RecordModeOf(const char* name) {
    for (int mode = 0; mode <= RecordModeDaily; ++mode)
        if (name && std::strcmp(name, kModeNames[mode]) == 0) return mode;
    return -1;
}

const char* RecordOutcomeName(int outcome) {
    for (const OutcomeName& o : kOutcomeNames)
        if (o.outcome == outcome) return o.name;
    return "abandoned";
}

int RecordOutcomeOf(const char* name) {
    for (const OutcomeName& o : kOutcomeNames)
        if (name && std::strcmp(name, o.name) == 0) return o.outcome;
    return RecordAbandoned;
}

RecordsSummary ReadRecordsSummary(const char* today) {
    RecordsSummary s{};
    sqlite3* db = RecordsDatabase();
    if (!db) return s;
    // The daily matches by date, whatever order the days were played in.
    Statement rows(db,
                   "SELECT mode, level, outcome, turns, score, daily_date FROM matches "
                   "ORDER BY coalesce(daily_date, ''), id");
    if (!rows.st) return s;
    long long winTurns[5] = {}, dailyWinTurns = 0, storyWinTurns = 0;
    int storyRun = 0;
    long lastDailyDay = -10;
    while (sqlite3_step(rows.st) == SQLITE_ROW) {
        const int mode = RecordModeOf(Column(rows.st, 0));
        const int level = sqlite3_column_int(rows.st, 1);
        const int outcome = RecordOutcomeOf(Column(rows.st, 2));
        const int turns = sqlite3_column_int(rows.st, 3);
        const int score = sqlite3_column_int(rows.st, 4);
        const char* date = Column(rows.st, 5);
        if (mode == RecordModeDaily && date && today && std::strcmp(today, date) == 0) s.dailyTriedToday = 1;
        if (NoMatch(outcome, turns)) continue;
        if (mode == RecordModeVs && level >= 1 && level <= 4) {
            Count(&s.vs[level], outcome, turns, score, &winTurns[level]);
        } else if (mode == RecordModeDaily && date) {
            // A missed day breaks the daily streak.
            const long day = DayNumber(date);
            if (day != lastDailyDay + 1) s.daily.currentStreak = 0;
            lastDailyDay = day;
            Count(&s.daily, outcome, turns, score, &dailyWinTurns);
        } else if (mode == RecordModeStory) {
            Count(&s.story, outcome, turns, score, &storyWinTurns);
            CountStoryRun(&s, level, outcome, &storyRun);
        }
    }
    for (int level = 1; level <= 4; ++level)
        if (s.vs[level].won > 0) s.vs[level].averageWinTurns = static_cast<double>(winTurns[level]) / s.vs[level].won;
    if (s.daily.won > 0) s.daily.averageWinTurns = static_cast<double>(dailyWinTurns) / s.daily.won;
    // The current daily streak holds only while today or yesterday is in it.
    if (today && lastDailyDay >= 0 && DayNumber(today) > lastDailyDay + 1) s.daily.currentStreak = 0;
    for (int level = 1; level <= 4; ++level) AddInto(&s.total, s.vs[level]);
    AddInto(&s.total, s.daily);
    return s;
}

// The matches the list shows: all but a try left before its first command
// (a daily try is written when it begins, to keep its day taken).
#define ListedMatches " FROM matches WHERE NOT (outcome = 'abandoned' AND turns = 0)"

int CountRecordedMatches() {
    sqlite3* db = RecordsDatabase();
    if (!db) return 0;
    Statement count(db, "SELECT count(*)" ListedMatches);
    return count.st && sqlite3_step(count.st) == SQLITE_ROW ? sqlite3_column_int(count.st, 0) : 0;
}

int ReadRecordedMatches(int skip, RecordedMatch* out, int capacity) {
    sqlite3* db = RecordsDatabase();
    if (!db) return 0;
    Statement rows(db,
                   "SELECT id, mode, level, outcome, turns, played_at, daily_date" ListedMatches
                   " ORDER BY id DESC LIMIT ? OFFSET ?");
    if (!rows.st) return 0;
    sqlite3_bind_int(rows.st, 1, capacity);
    sqlite3_bind_int(rows.st, 2, skip);
    int count = 0;
    while (count < capacity && sqlite3_step(rows.st) == SQLITE_ROW) {
        RecordedMatch& m = out[count++];
        m.id = sqlite3_column_int64(rows.st, 0);
        m.mode = RecordModeOf(Column(rows.st, 1));
        m.level = sqlite3_column_int(rows.st, 2);
        m.outcome = RecordOutcomeOf(Column(rows.st, 3));
        m.turns = sqlite3_column_int(rows.st, 4);
        const char* playedAt = Column(rows.st, 5);
        const char* daily = Column(rows.st, 6);
        std::snprintf(m.playedAt, sizeof m.playedAt, "%s", playedAt ? playedAt : "");
        std::snprintf(m.dailyDate, sizeof m.dailyDate, "%s", daily ? daily : "");
    }
    return count;
}

namespace {

// An item's answer from the CPU's number, for a file written before the
// answers were kept.
void AnswerFromNumber(ReviewCommand* c, const char* cpuNumber) {
    int d[3] = {0, 0, 0};
    for (int p = 0; p < 3 && cpuNumber && cpuNumber[p]; ++p) d[p] = cpuNumber[p] - '0';
    int lo = d[0], hi = d[0];
    for (int p = 0; p < 3; ++p) {
        c->hl[p] = d[p] >= 5 ? 'H' : 'L';
        if (d[p] < lo) lo = d[p];
        if (d[p] > hi) hi = d[p];
    }
    c->slash = hi - lo;
}

// A stored command: its item's code, or the call's number; -1 for none.
int CodeOfCommand(const char* command) {
    if (!command) return -1;
    for (int i = 0; i < ItemRuleCount; ++i)
        if (std::strcmp(command, kItemRules[i].recordName) == 0) return kItemRules[i].logCode;
    int number = -1;
    return std::sscanf(command, "%3d", &number) == 1 ? number : -1;
}

}  // namespace

int ReadRecordedCommands(long long matchId, ReviewCommand* out, int capacity) {
    sqlite3* db = RecordsDatabase();
    if (!db) return 0;
    Statement rows(db,
                   "SELECT c.command, c.eat, c.bite, c.item_answer, m.cpu_number, m.number_changed_at FROM calls c"
                   " JOIN matches m ON m.id = c.match_id WHERE c.match_id = ? AND c.side = 'player' ORDER BY c.seq");
    if (!rows.st) return 0;
    sqlite3_bind_int64(rows.st, 1, matchId);
    int count = 0;
    while (count < capacity && sqlite3_step(rows.st) == SQLITE_ROW) {
        ReviewCommand c{};
        c.code = CodeOfCommand(Column(rows.st, 0));
        if (c.code < 0) continue;
        const bool item = sqlite3_column_type(rows.st, 1) == SQLITE_NULL;
        c.eat = item ? ResultFiller : sqlite3_column_int(rows.st, 1);
        c.bite = item ? -1 : sqlite3_column_int(rows.st, 2);
        AnswerFromNumber(&c, Column(rows.st, 4));
        const char* answer = Column(rows.st, 3);
        if (answer && c.code == LogCodeHighLow && std::strlen(answer) == 3) std::memcpy(c.hl, answer, 3);
        if (answer && c.code == LogCodeSlash) std::sscanf(answer, "%d", &c.slash);
        c.newNumber = sqlite3_column_type(rows.st, 5) != SQLITE_NULL && sqlite3_column_int(rows.st, 5) == count;
        out[count++] = c;
    }
    return count;
}
