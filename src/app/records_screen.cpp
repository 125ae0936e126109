#include "app/records_screen.h"

#include <cstdio>
#include <string>

#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "app/records.h"
#include "match/daily_number.h"
#include "platform/platform.h"

namespace {

// The screen's own texts.
const char* const kRecordsTitle = N_("これまでの戦績");
const char* const kRecordsHint = N_("1〜5・クリックでグラフ切替　Escで戻る");
const char* const kStoryLine = N_("ストーリー　勝った試合 %d　最高 %d連勝（全4戦）　クリア %d回");
const char* const kChartTitle = N_("%sの勝ち手数（%d勝）");
const char* const kChartEmpty = N_("まだ勝ちがありません");
const char* const kNotKept = N_("戦績ファイルが使えないため、今回は記録されません");
const char* const kTurnsUnit = N_("%.1f手");

struct RecordsRow {
    int level;  // 1..4 VS difficulty, 5 the daily number
    const int* image;
    const char* name;  // in the chart's title
};
const RecordsRow kRecordsRows[] = {
    {1, &g_assets.buttonPractice, "Practice"},    {2, &g_assets.buttonEasy, "Easy"},
    {3, &g_assets.buttonNormal, "Normal"},        {4, &g_assets.buttonHard, "Hard"},
    {5, &g_assets.buttonDaily, N_("今日の一問")},
};
enum { RowCount = 5, RowX = 24, FirstRowY = 72, RowStep = 48, RowWidth = 596, RowHeight = 46 };

struct RecordsColumn {
    int x;
    const char* heading;
};
const RecordsColumn kRecordsColumns[] = {
    {180, N_("対戦")},     {228, N_("勝利")},   {276, N_("勝率")},     {332, N_("連勝")},
    {380, N_("最高連勝")}, {458, N_("ベスト")}, {530, N_("勝ち平均")},
};

enum {
    StoryLineY = 322,
    ChartTitleY = 342,
    ChartLeft = 52,
    ChartStep = 28,
    ChartBaseY = 440,  // bottom of the bars
    ChartBlocks = 10,  // blocks of the tallest bar
    BlockHeight = 6,
    TurnLabelY = 442,
};

const LevelRecord& RecordOf(const RecordsSummary& s, int level) { return level == 5 ? s.daily : s.vs[level]; }

Colour Gold() { return MakeColor(247, 218, 138); }

void DrawRow(const RecordsSummary& s, const RecordsRow& row, int y, bool chosen) {
    SetBlendMode(BlendAlpha, chosen ? 255 : 150);
    DrawImage(RowX, y, *row.image, 1);
    SetBlendMode(BlendAlpha, 255);
    const LevelRecord& r = RecordOf(s, row.level);
    const int textY = y + 16;
    char text[7][32];
    std::snprintf(text[0], sizeof text[0], "%d", r.played);
    std::snprintf(text[1], sizeof text[1], "%d", r.won);
    if (r.played > 0)
        std::snprintf(text[2], sizeof text[2], "%d%%", (r.won * 100 + r.played / 2) / r.played);
    else
        std::snprintf(text[2], sizeof text[2], "-");
    std::snprintf(text[3], sizeof text[3], "%d", r.currentStreak);
    std::snprintf(text[4], sizeof text[4], "%d", r.bestStreak);
    if (r.bestScore > 0)
        std::snprintf(text[5], sizeof text[5], "%d", r.bestScore);
    else
        std::snprintf(text[5], sizeof text[5], "-");
    if (r.won > 0)
        std::snprintf(text[6], sizeof text[6], Tr(kTurnsUnit), r.averageWinTurns);
    else
        std::snprintf(text[6], sizeof text[6], "-");
    for (int c = 0; c < 7; ++c) DrawTextAt(kRecordsColumns[c].x, textY, text[c], chosen ? Gold() : ColorLightText);
}

void DrawChart(const RecordsSummary& s, int level) {
    const LevelRecord& r = RecordOf(s, level);
    char title[96];
    std::snprintf(title, sizeof title, Tr(kChartTitle), Tr(kRecordsRows[level - 1].name), r.won);
    DrawTextAt(30, ChartTitleY, title, Gold());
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

// The row under the mouse (1..5), or 0.
int RowUnderMouse() {
    for (int i = 0; i < RowCount; ++i)
        if (IsMouseInRect(RowX, FirstRowY + RowStep * i, RowWidth, RowHeight) == 1) return i + 1;
    return 0;
}

// The level with the most matches, Normal when none was played.
int BusiestLevel(const RecordsSummary& s) {
    int best = 3;
    for (int level = 1; level <= 5; ++level)
        if (RecordOf(s, level).played > RecordOf(s, best).played) best = level;
    return best;
}

}  // namespace

void DrawRecordsScreen(const RecordsSummary& s, int chartLevel) {
    DrawImage(0, 0, g_assets.recordsBack, 0);
    DrawTextAt(30, 14, Tr(kRecordsTitle), ColorLightText);
    DrawTextAt(322, 14, Tr(kRecordsHint), ColorLightText);
    for (const RecordsColumn& c : kRecordsColumns) DrawTextAt(c.x, 49, Tr(c.heading), Gold());
    for (int i = 0; i < RowCount; ++i)
        DrawRow(s, kRecordsRows[i], FirstRowY + RowStep * i, kRecordsRows[i].level == chartLevel);
    char story[160];
    std::snprintf(story, sizeof story, Tr(kStoryLine), s.story.won, s.storyBestRun, s.storyCleared);
    DrawTextAt(30, StoryLineY, story, ColorLightText);
    if (!RecordsOpen()) {
        DrawTextAt(30, 390, Tr(kNotKept), ColorLightText);
        return;
    }
    DrawChart(s, chartLevel);
}

void RunRecordsScreen() {
    WaitButtonRelease();
    ScreenShown();
    // The one place that reads the whole history: its check goes with it,
    // not with start-up, where it would hold up the title.
    CheckRecords();
    const std::string today = DailyDate();
    const RecordsSummary summary = ReadRecordsSummary(today.c_str());
    int chosen = BusiestLevel(summary);
    while (PumpMessages() != -1) {
        const int hover = RowUnderMouse();
        for (int level = 1; level <= 5; ++level)
            if (IsKeyDown(KeyDigit0 + level)) chosen = level;
        const int buttons = GetMouseButtons();
        if (buttons & MouseLeft) {
            if (hover == 0) break;
            chosen = hover;
        }
        if ((buttons & MouseRight) || IsKeyDown(KeyEscape) || IsKeyDown(KeyReturn)) break;
        ClearScreen();
        DrawRecordsScreen(summary, hover ? hover : chosen);
        FlipScreen();
    }
    // The key or button that left is not a press on the menu.
    while ((IsKeyDown(KeyEscape) || IsKeyDown(KeyReturn) || GetMouseButtons() != 0) && PumpMessages() != -1) {}
    ScreenShown();
}
