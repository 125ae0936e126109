// The records screen's pages after its figures: the past matches, newest
// first, ten to a page, each opening its review from the calls kept, and a
// daily match's share text put on the clipboard again.
#pragma once

#include "app/records.h"

enum { RecordsListRows = 10 };

struct RecordsListPage {
    RecordedMatch matches[RecordsListRows];
    int count;
    int copiedRow;  // whose share text was just copied; -1 none
};

// Pages of the list (0 when the history is empty or not kept).
int RecordsListPages();
// Page 1 holds the newest matches.
void ReadRecordsListPage(int page, RecordsListPage* list);
// The row under the mouse (-1 none); *onShare when on a daily row's share entry.
int RecordsListRowUnderMouse(const RecordsListPage& list, bool* onShare);
void DrawRecordsList(const RecordsListPage& list, int hoverRow);
// A row's review, held until a press; or its share text to the clipboard.
void OpenRecordedReview(const RecordsListPage& list, int row);
void CopyRecordedShareText(RecordsListPage* list, int row);
