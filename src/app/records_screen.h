// The records screen, reached from the main menu: the figures of every VS
// level, the daily number and the story, and a chart of wins by turns.
#pragma once

struct RecordsSummary;

// Runs until Escape, Enter, a right click or a click outside the levels.
void RunRecordsScreen();
// One frame of it, for the level whose chart is shown (1 to 4, 5 daily).
void DrawRecordsScreen(const RecordsSummary& summary, int chartLevel);
