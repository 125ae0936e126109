#include "app/records_screen.h"

#include <cstdio>
#include <string>

#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "app/records.h"
#include "app/records_list.h"
#include "match/daily_number.h"
#include "platform/platform.h"

namespace {

// The screen's own texts.
const char* const kRecordsTitle = N_("これまでの戦績");
const char* const kRecordsHint = N_("1〜5・クリックでグラフ切替　Escで戻る");
const char* const kRecordsPadHint = N_("Aでグラフ切替　Bで戻る");
const char* const kChartEmpty = N_("まだ勝ちがありません");
const char* const kNotKept = N_("戦績ファイルが使えないため、今回は記録されません");
const char* const kTurnsUnit = N_("%.1f手");
const char* const kTotalLabel = N_("合計");
const char* const kStoryLabel = N_("ストーリー");
const char* const kListHint = N_("←→で頁送り　クリックで振り返り");
const char* const kListPadHint = N_("LB・RBで頁送り　Aで振り返り");

struct RecordsRow {
    int level;  // 1..4 VS difficulty, 5 the daily number
    const int* image;
    const char* name;  // in the chart's title, as its button reads
};
const RecordsRow kRecordsRows[] = {
    {1, &g_assets.buttonPractice, "Practice"}, {2, &g_assets.buttonEasy, "Easy"},
    {3, &g_assets.buttonNormal, "Normal"},     {4, &g_assets.buttonHard, "Hard"},
    {5, &g_assets.buttonDaily, "Daily"},
};
// The level's cards stand close, to leave room for the totals and the chart.
enum { RowCount = 5, RowX = 24, FirstRowY = 72, RowStep = 44, RowWidth = 596, RowHeight = 42 };

struct RecordsColumn {
    int x;
    const char* heading;
};
// Finished matches, then how they ended, and the matches left apart.
const RecordsColumn kRecordsColumns[] = {
    {174, N_("対戦")}, {228, N_("勝利")}, {276, N_("負け")}, {324, N_("引分")},
    {378, N_("中断")}, {420, N_("勝率")}, {476, N_("連勝")}, {524, N_("最高連勝")},
};
enum { ColumnCount = sizeof kRecordsColumns / sizeof kRecordsColumns[0] };

// The totals' line under the levels; the story's under it; the chart's title
// with the chosen level's best score and average win under it.
enum {
    TotalLineY = 298,
    StoryLineY = 320,
    ChartTitleY = 342,
    BestLineY = 360,
    BestLabelX = 30,
    BestValueX = 100,
    AverageLabelX = 170,
    AverageValueX = 256,
    StoryClearedX = 380,
    ChartLeft = 52,
    ChartStep = 28,
    ChartBaseY = 440,  // bottom of the bars
    ChartBlocks = 7,   // blocks of the tallest bar, its count clear of the line above
    BlockHeight = 6,
    TurnLabelY = 442,
};

// The pages' control on the title line: the previous and next page buttons
// and "page/pages" between them.
enum { PageBackX = 196, PageTextX = 220, PageOnX = 280, PageY = 14, PageButtonWidth = 22, PageButtonHeight = 26 };

// Anything but 5 indexes `vs` directly, so callers must pass 1 to 5.
const LevelRecord& RecordOf(const RecordsSummary& s, int level) { return level == 5 ? s.daily : s.vs[level]; }

Colour Gold() { return MakeColor(247, 218, 138); }

// A level's figures (or the totals', without streaks) in the columns.
void DrawFigures(const LevelRecord& r, int y, Colour colour, bool streaks) {
    char text[ColumnCount][32];
    const int counts[] = {r.played, r.won, r.lost, r.drawn, r.abandoned};
    for (int c = 0; c < 5; ++c) std::snprintf(text[c], sizeof text[c], "%d", counts[c]);
    if (r.played > 0)
        std::snprintf(text[5], sizeof text[5], "%d%%", (r.won * 100 + r.played / 2) / r.played);
    else
        std::snprintf(text[5], sizeof text[5], "-");
    std::snprintf(text[6], sizeof text[6], streaks ? "%d" : "-", r.currentStreak);
    std::snprintf(text[7], sizeof text[7], streaks ? "%d" : "-", r.bestStreak);
    for (int c = 0; c < ColumnCount; ++c) DrawTextAt(kRecordsColumns[c].x, y, text[c], colour);
}

void DrawRow(const RecordsSummary& s, const RecordsRow& row, int y, bool chosen) {
    SetBlendMode(BlendAlpha, chosen ? 255 : 150);
    DrawImage(RowX, y, *row.image, 1);
    SetBlendMode(BlendAlpha, 255);
    DrawFigures(RecordOf(s, row.level), y + 16, chosen ? Gold() : ColorLightText, true);
}

// The chosen level's best score and average turns of a win.
void DrawBestAndAverage(const LevelRecord& r) {
    char text[32];
    DrawTextAt(BestLabelX, BestLineY, Tr("ベスト"), Gold());
    if (r.bestScore > 0)
        std::snprintf(text, sizeof text, "%d", r.bestScore);
    else
        std::snprintf(text, sizeof text, "-");
    DrawTextAt(BestValueX, BestLineY, text, ColorLightText);
    DrawTextAt(AverageLabelX, BestLineY, Tr("勝ち平均"), Gold());
    if (r.won > 0)
        std::snprintf(text, sizeof text, Tr(kTurnsUnit), r.averageWinTurns);
    else
        std::snprintf(text, sizeof text, "-");
    DrawTextAt(AverageValueX, BestLineY, text, ColorLightText);
}

void DrawChart(const RecordsSummary& s, int level) {
    const LevelRecord& r = RecordOf(s, level);
    char title[96];
    std::snprintf(title, sizeof title, TrN("%sの勝ち手数（%d勝）", r.won), Tr(kRecordsRows[level - 1].name), r.won);
    DrawTextAt(30, ChartTitleY, title, Gold());
    DrawBestAndAverage(r);
    int most = 0;
    for (int t = 1; t <= RecordsMaxTurns; ++t)
        if (r.winsByTurns[t] > most) most = r.winsByTurns[t];
    for (int t = 1; t <= RecordsMaxTurns; ++t) {
        const int x = ChartLeft + ChartStep * (t - 1);
        char label[8];
        std::snprintf(label, sizeof label, "%d", t);
        DrawTextAt(t < 10 ? x + 5 : x + 1, TurnLabelY, label, ColorLightText);
        const int wins = r.winsByTurns[t];
        if (wins == 0) continue;
        // Blocks in proportion to the most frequent count; one at least.
        int blocks = (wins * ChartBlocks + most / 2) / most;
        if (blocks < 1) blocks = 1;
        for (int b = 0; b < blocks; ++b) DrawImage(x, ChartBaseY - BlockHeight * (b + 1), g_assets.chartBlock, 1);
        std::snprintf(label, sizeof label, "%d", wins);
        const int labelY = ChartBaseY - BlockHeight * blocks - 18;
        DrawTextAt(wins < 10 ? x + 5 : x + 1, labelY, label, ColorLightText);
    }
    if (most == 0) DrawTextAt(230, 390, Tr(kChartEmpty), ColorLightText);
}

// The row under the mouse (1..5), or 0. Every row is tested, so each is a
// target of the pad's focus.
int RowUnderMouse() {
    int under = 0;
    for (int i = RowCount - 1; i >= 0; --i)
        if (IsMouseInRect(RowX, FirstRowY + RowStep * i, RowWidth, RowHeight) == 1) under = i + 1;
    return under;
}

// The level with the most matches, Normal when none was played.
int BusiestLevel(const RecordsSummary& s) {
    int best = 3;
    // Only a strictly higher count takes over, so a tie with Normal stays on Normal.
    for (int level = 1; level <= 5; ++level)
        if (RecordOf(s, level).played > RecordOf(s, best).played) best = level;
    return best;
}

}  // namespace

void DrawRecordsScreen(const RecordsSummary& s, int chartLevel) {
    DrawImage(0, 0, g_assets.recordsBack, 0);
    DrawTextAt(30, 14, Tr(kRecordsTitle), ColorLightText);
    DrawTextAt(322, 14, Tr(LastInputWasPad() ? kRecordsPadHint : kRecordsHint), ColorLightText);
    for (const RecordsColumn& c : kRecordsColumns) DrawTextAt(c.x, 49, Tr(c.heading), Gold());
    for (int i = 0; i < RowCount; ++i)
        DrawRow(s, kRecordsRows[i], FirstRowY + RowStep * i, kRecordsRows[i].level == chartLevel);
    DrawTextAt(RowX + 16, TotalLineY, Tr(kTotalLabel), Gold());
    DrawFigures(s.total, TotalLineY, ColorLightText, false);
    // The story's matches in the same columns; its best run is the
    // tournament's, carried through a continue, and its clears stand right
    // of the chart's title.
    LevelRecord story = s.story;
    story.bestStreak = s.storyBestRun;
    DrawTextAt(RowX + 16, StoryLineY, Tr(kStoryLabel), Gold());
    DrawFigures(story, StoryLineY, ColorLightText, true);
    char cleared[64];
    std::snprintf(cleared, sizeof cleared, TrN("ストーリーのクリア %d回", s.storyCleared), s.storyCleared);
    DrawTextAt(StoryClearedX, ChartTitleY, cleared, ColorLightText);
    if (!RecordsOpen()) {
        DrawTextAt(30, 390, Tr(kNotKept), ColorLightText);
        return;
    }
    DrawChart(s, chartLevel);
}

void DrawRecordsListScreen(const RecordsListPage& list, int hoverRow) {
    DrawImage(0, 0, g_assets.recordsBack, 0);
    DrawTextAt(30, 14, Tr(kRecordsTitle), ColorLightText);
    DrawTextAt(322, 14, Tr(LastInputWasPad() ? kListPadHint : kListHint), ColorLightText);
    DrawRecordsList(list, hoverRow);
}

namespace {

// Page 0 holds the figures, the pages after it the past matches.
void DrawPageControl(int page, int pages) {
    if (pages < 2) return;
    DrawTextAt(PageBackX, PageY, "◀", page > 0 ? Gold() : MakeColor(110, 100, 80));
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", page + 1, pages);
    DrawTextAt(PageTextX, PageY, text, ColorLightText);
    DrawTextAt(PageOnX, PageY, "▶", page + 1 < pages ? Gold() : MakeColor(110, 100, 80));
}

// -1 or +1 when a page button is under the mouse, else 0. Both are tested.
int PageButtonUnderMouse() {
    const int on = IsMouseInRect(PageOnX - 4, PageY - 6, PageButtonWidth, PageButtonHeight) == 1 ? 1 : 0;
    return IsMouseInRect(PageBackX - 4, PageY - 6, PageButtonWidth, PageButtonHeight) == 1 ? -1 : on;
}

const int kScreenKeys[] = {KeyLeftButton, KeyEscape,     KeyReturn,     KeyLeft,       KeyRight,      KeyPageUp,
                           KeyPageDown,   KeyDigit0 + 0, KeyDigit0 + 1, KeyDigit0 + 2, KeyDigit0 + 3, KeyDigit0 + 4,
                           KeyDigit0 + 5, KeyDigit0 + 6, KeyDigit0 + 7, KeyDigit0 + 8, KeyDigit0 + 9};
enum { ScreenKeyCount = sizeof kScreenKeys / sizeof kScreenKeys[0] };

struct RecordsView {
    RecordsSummary summary;
    int chosen;  // the level whose chart is shown
    int page, pages;
    RecordsListPage list;  // of the page shown, past the figures
};

void TurnPage(RecordsView* v, int step) {
    const int page = v->page + step;
    if (page < 0 || page >= v->pages || step == 0) return;
    v->page = page;
    if (page > 0) ReadRecordsListPage(page, &v->list);
}

// Acts on one press; false when it leaves the screen.
bool TakeRecordsPress(RecordsView* v, int key) {
    if (key == KeyEscape || key == KeyReturn) return false;
    if (key == KeyLeft || key == KeyPageUp) TurnPage(v, -1);
    if (key == KeyRight || key == KeyPageDown) TurnPage(v, 1);
    const int digit = key - KeyDigit0;
    if (digit >= 0 && digit <= 9) {
        if (v->page == 0 && digit >= 1 && digit <= RowCount) v->chosen = digit;
        if (v->page > 0) OpenRecordedReview(v->list, digit == 0 ? 9 : digit - 1);  // 1 to 9, then 0
    }
    if (key != KeyLeftButton) return true;
    if (const int step = PageButtonUnderMouse()) {
        TurnPage(v, step);
        return true;
    }
    // A click outside the levels or the matches leaves.
    if (v->page == 0) {
        const int row = RowUnderMouse();
        if (row) v->chosen = row;
        return row != 0;
    }
    bool onShare = false;
    const int row = RecordsListRowUnderMouse(v->list, &onShare);
    if (row >= 0 && onShare) CopyRecordedShareText(&v->list, row);
    if (row >= 0 && !onShare) OpenRecordedReview(v->list, row);
    return row >= 0;
}

}  // namespace

void RunRecordsScreen() {
    WaitButtonRelease();
    ScreenShown();
    // The one place that reads the whole history: its check goes with it,
    // not with start-up, where it would hold up the title.
    CheckRecords();
    const std::string today = DailyDate();
    static RecordsView v;
    v.summary = ReadRecordsSummary(today.c_str());
    v.chosen = BusiestLevel(v.summary);
    v.page = 0;
    v.pages = 1 + RecordsListPages();
    while (PumpMessages() != -1) {
        const int key = TakePress(kScreenKeys, ScreenKeyCount);
        if (key != -1 && !TakeRecordsPress(&v, key)) break;
        if (GetMouseButtons() & MouseRight) break;
        ClearScreen();
        if (v.page == 0) {
            const int hover = RowUnderMouse();
            DrawRecordsScreen(v.summary, hover ? hover : v.chosen);
        } else {
            bool onShare = false;
            DrawRecordsListScreen(v.list, RecordsListRowUnderMouse(v.list, &onShare));
        }
        DrawPageControl(v.page, v.pages);
        if (v.pages > 1) PageButtonUnderMouse();  // tested as drawn, for the pad's focus
        FlipScreen();
    }
    // The button that left is not a press on the menu (a key or the left
    // button that did has been taken).
    while (GetMouseButtons() != 0 && PumpMessages() != -1) {}
    ScreenShown();
}
