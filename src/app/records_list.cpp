/*
 * Turns stored matches into the rows of a paged list and handles what a player can do with a row.
 * ReadRecordsListPage fills a RecordsListPage, which drawing, mouse testing and the two row
 * actions then share, so a row number means something only for the page last read. The row actions
 * fetch a match's commands by its id when asked, as the page itself holds only the summary of each
 * match.
 */
#include "app/records_list.h"

#include <cstdio>
#include <cstring>

#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "match/daily_number.h"
#include "match/match_review.h"
#include "match/match_screens.h"
#include "platform/platform.h"
#include "story/story.h"

namespace {

// The list's own texts.
const char* const kVsMatch = N_("VS %s");
const char* const kStoryMatch = N_("ストーリー vs %s");
const char* const kDailyMatch = N_("今日の一問 %s");
const char* const kTurns = N_("%d手");
const char* const kShareEntry = N_("共有をコピー");
const char* const kShareCopied = N_("コピーしました");
const char* const kListEmpty = N_("まだ対戦の記録がありません");
// A past match's review names it: the match, then the day it was played.
const char* const kReviewCaption = N_("%s　%s");

// Indexed by difficulty 1 to 4, with slot 0 a filler. These names go into the VS text as they
// stand, without Tr.
const char* const kLevelNames[] = {"", "Practice", "Easy", "Normal", "Hard"};

struct OutcomeText {
    int outcome;
    const char* text;
    Colour (*colour)();
};
Colour Light() { return ColorLightText; }
Colour Won() { return MakeColor(240, 205, 110); }
Colour Lost() { return MakeColor(235, 130, 120); }
const OutcomeText kOutcomeTexts[] = {
    {RecordWon, N_("勝ち"), Won},
    {RecordLost, N_("負け"), Lost},
    {RecordDraw, N_("引き分け"), Light},
    {RecordAbandoned, N_("中断"), Light},
};

struct ListColumn {
    int x;
    const char* heading;
};
// When it was played, the mode with its level, opponent or day, the
// outcome, the turns (the commands played, for a match left); the share
// entry follows on a daily match's row.
const ListColumn kListColumns[] = {
    {30, N_("日時")},
    {180, N_("対戦")},
    {372, N_("結果")},
    {448, N_("手数")},
};
// Row tops run from 72 in steps of 36, so the tenth is at 72 + 36 * 9 = 396. A height of 34 leaves
// a gap of 2 between rows.
enum { ListHeadingY = 49, FirstListRowY = 72, ListRowStep = 36, ListRowHeight = 34, ListTextDown = 9 };
// The share entry spans 508 to 614, inside the row's 24 to 620, so a mouse on it is on its row as
// well.
enum { ListLeft = 24, ListWidth = 596, ShareX = 508, ShareWidth = 106 };

Colour Gold() { return MakeColor(247, 218, 138); }

void MatchName(const RecordedMatch& m, char* out, int size) {
    if (m.mode == RecordModeDaily) {
        std::snprintf(out, size, Tr(kDailyMatch), m.dailyDate);
    } else if (m.mode == RecordModeStory) {
        const StoryOpponent* o = StoryOpponentOf(m.level);
        std::snprintf(out, size, Tr(kStoryMatch), o ? o->name : "?");
    } else {
        // The level comes from the history file, so it is range-checked before it indexes the
        // table.
        std::snprintf(out, size, Tr(kVsMatch), m.level >= 1 && m.level <= 4 ? kLevelNames[m.level] : "?");
    }
}

void DrawListRow(const RecordedMatch& m, int y, bool hover, bool copied) {
    const Colour text = hover ? Gold() : ColorLightText;
    char line[64];
    // To the minute: "YYYY-MM-DD HH:MM".
    std::snprintf(line, sizeof line, "%.16s", m.playedAt);
    DrawTextAt(kListColumns[0].x, y, line, text);
    MatchName(m, line, sizeof line);
    DrawTextAt(kListColumns[1].x, y, line, text);
    // The outcome keeps its own colour on a hovered row; the columns drawn with `text` turn gold.
    for (const OutcomeText& o : kOutcomeTexts)
        if (o.outcome == m.outcome) DrawTextAt(kListColumns[2].x, y, Tr(o.text), o.colour());
    std::snprintf(line, sizeof line, Tr(kTurns), m.turns);
    DrawTextAt(kListColumns[3].x, y, line, text);
    if (m.mode == RecordModeDaily) DrawTextAt(ShareX, y, Tr(copied ? kShareCopied : kShareEntry), Gold());
}

}  // namespace

// Rounds up: 21 matches give (21 + 9) / 10 = 3 pages, and none give 9 / 10 = 0.
int RecordsListPages() { return (CountRecordedMatches() + RecordsListRows - 1) / RecordsListRows; }

void ReadRecordsListPage(int page, RecordsListPage* list) {
    // Pages count from 1, so page 3 skips 20 matches.
    list->count = ReadRecordedMatches((page - 1) * RecordsListRows, list->matches, RecordsListRows);
    // copiedRow is a position on the page, so a mark kept from the page before would land on
    // another match.
    list->copiedRow = -1;
}

// Every row and share entry is tested, so each is a target of the pad's focus.
int RecordsListRowUnderMouse(const RecordsListPage& list, bool* onShare) {
    *onShare = false;
    int under = -1;
    for (int row = 0; row < list.count; ++row) {
        const int y = FirstListRowY + ListRowStep * row;
        const bool share =
            list.matches[row].mode == RecordModeDaily && IsMouseInRect(ShareX, y, ShareWidth, ListRowHeight) == 1;
        // The mouse test stands before `under >= 0` so that it still runs for the rows after the
        // one found; swapped, the short circuit would skip them.
        if (IsMouseInRect(ListLeft, y, ListWidth, ListRowHeight) != 1 || under >= 0) continue;
        under = row;
        *onShare = share;
    }
    return under;
}

void DrawRecordsList(const RecordsListPage& list, int hoverRow) {
    for (const ListColumn& c : kListColumns) DrawTextAt(c.x, ListHeadingY, Tr(c.heading), Gold());
    for (int row = 0; row < list.count; ++row)
        DrawListRow(list.matches[row], FirstListRowY + ListRowStep * row + ListTextDown, row == hoverRow,
                    row == list.copiedRow);
    // A page that could not be read also has a count of 0 and shows this text.
    if (list.count == 0) DrawTextAt(kListColumns[0].x, FirstListRowY + ListTextDown, Tr(kListEmpty), ColorLightText);
}

void OpenRecordedReview(const RecordsListPage& list, int row) {
    // Takes the -1 that RecordsListRowUnderMouse gives for no row.
    if (row < 0 || row >= list.count) return;
    const RecordedMatch& m = list.matches[row];
    char name[64], caption[96];
    MatchName(m, name, sizeof name);
    char day[11];
    std::snprintf(day, sizeof day, "%.10s", m.playedAt);
    std::snprintf(caption, sizeof caption, Tr(kReviewCaption), name, day);
    static ReviewCommand commands[ReviewTurnCapacity];
    // The commands are read while the arguments are evaluated, so the buffer is filled before the
    // screen starts.
    RunReviewScreen(commands, ReadRecordedCommands(m.id, commands, ReviewTurnCapacity), caption);
    ScreenShown();
}

void CopyRecordedShareText(RecordsListPage* list, int row) {
    if (row < 0 || row >= list->count || list->matches[row].mode != RecordModeDaily) return;
    const RecordedMatch& m = list->matches[row];
    static ReviewCommand commands[ReviewTurnCapacity];
    const int count = ReadRecordedCommands(m.id, commands, ReviewTurnCapacity);
    const std::string text = DailyShareTextOf(m.dailyDate, m.outcome == RecordWon, m.turns, commands, count);
    // The row is marked only once the clipboard call returns 0; otherwise an earlier mark stays
    // where it was.
    if (SetClipboardText(text.c_str()) == 0) list->copiedRow = row;
}
