// Input helpers every screen shares, and the space-bar pause.
#pragma once

#include "app/screen_result.h"

// Whether the mouse (or the pad's focus) is over the rectangle, which is
// handed to the pad as a target of the frame being drawn: a screen tests
// every rectangle the player can click on each of its passes, not only the
// first under the mouse, nor only after a click.
int IsMouseInRect(int x, int y, int width, int height);
// Waits until the left button and every key that stands for a click (Enter,
// the digits, Backspace, the items' keys) are up.
void WaitButtonRelease();
// Waits for a click, Enter or Escape pressed after the screen was shown
// (a click or Enter from the wait on, so not while a page is still being
// drawn): ScreenDone on a click or Enter (or ScreenClosed), ScreenBackedOut
// on Escape. A key or button
// held from before never counts, and the press that counts is spent: it
// does not act on the next screen either.
ScreenResult WaitClickOrEscape();
// A screen has just been shown: presses made before it are not for it.
void ScreenShown();
// A click that pages on: the left button or Enter, down now.
int IsClickDown();
// 1 while a key that stands for a click is down.
int ClickKeyHeld();
// The space-bar pause, when the space bar is down: its picture is drawn over
// what the back screen holds, so a screen looks for it before it draws its
// next frame, and draws that frame afresh after a pause.
enum PauseResult { PauseNone = 0, PauseResumed = 1, PauseLeft = -1 /* with Escape */ };
PauseResult SpacePause();
// Whether the window is still open (pumps its messages).
int WindowIsOpen();
// A fixed pause, skipped once the window has been closed. It passes
// FastForward times faster while Ctrl is held.
void WaitMsIfOpen(int ms);
enum { FastForward = 4, FastForwardSliceMs = 50 };
// How fast fixed waits and rolls pass now: FastForward while Ctrl is held, else 1.
int FastForwardRate();
