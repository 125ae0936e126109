// The records screen, reached from the main menu: the figures of every VS
// level, the daily number and the story, and a chart of wins by turns; on
// the pages after it the past matches, each opening its review.
#pragma once

struct RecordsSummary;
struct RecordsListPage;

// Runs until Escape, Enter, a right click or a click outside the levels
// (the matches). ←/→ or PageUp/PageDown, and the buttons on the title line,
// turn the pages; on a page of matches 1 to 9 and 0 open their reviews.
void RunRecordsScreen();
// One frame of its first page, for the level whose chart is shown (1 to 4,
// 5 daily), and of a page of matches, with the row under the mouse (-1 none).
void DrawRecordsScreen(const RecordsSummary& summary, int chartLevel);
void DrawRecordsListScreen(const RecordsListPage& list, int hoverRow);
