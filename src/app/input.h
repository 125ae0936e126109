// Input helpers every screen shares, and the space-bar pause.
#pragma once

int IsMouseInRect(int x, int y, int width, int height);
void WaitButtonRelease();
int WaitClickOrEscape();  // 0 click or window closed, -1 Escape
int SpacePause();         // 0 no pause, 1 paused and resumed, -1 Escape
// Whether the window is still open (pumps its messages).
int WindowIsOpen();
// A fixed pause, skipped once the window has been closed.
void WaitMsIfOpen(int ms);
