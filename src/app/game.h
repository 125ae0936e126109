// Start-up and the main loop.
#pragma once

// Start-up, as the game and every tool that draws its screens begin: opens
// the window, requests the first batch, makes the shared text colours and
// reads the save file (loga.gfa in the working folder until the data paths
// are set up). 0, or -1 when the platform cannot start.
int StartGame();
// Runs the whole game; returns the process status (0 normal end, -1 when the
// platform cannot start).
int RunGame();
// The title screen, waiting for a click.
void RunTitleScreen();
