// How a screen or a sequence of screens ended, shared by every screen whose
// result is only that (the menu gives its choice and the player's turn its
// command instead, with the same values for backing out).
#pragma once

enum ScreenResult {
    ScreenDone = 0,
    // The window was closed: the screen returns as if it had finished, and
    // its caller notices at its own next message check.
    ScreenClosed = ScreenDone,
    // Escape, or a sequence abandoned.
    ScreenBackedOut = -1,
    // A match screen left with Escape or from the pause; the mode gives its
    // own caller ScreenBackedOut.
    ScreenMatchLeft = -9,
};
