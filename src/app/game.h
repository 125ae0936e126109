// Start-up and the main loop.
#pragma once

// Runs the whole game; returns the process status (0 normal end, -1 when the
// platform cannot start).
int RunGame();
// The title screen, waiting for a click.
void RunTitleScreen();
