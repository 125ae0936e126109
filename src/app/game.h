// Start-up and the main loop.
#pragma once

// Start-up, as the game and every tool that draws its screens begin: starts
// the title picture's loading, opens the window, requests the first batch, makes the shared text colours and
// reads the save file (loga.gfa in the working folder until the data paths
// are set up). 0, or -1 when the platform cannot start.
int StartGame();
// Runs the whole game; returns the process status (0 normal end, -1 when the
// platform cannot start).
int RunGame();
// The title screen, waiting for a click. L switches the language.
// onceShown, if given, runs once the title is on screen (or once it is
// clicked away before that).
void RunTitleScreen(void (*onceShown)() = nullptr);
// Where the title screen names the L key.
enum { TitleLanguageKeyX = 12, TitleLanguageKeyY = 456 };
// Switches between Japanese and English and remembers the choice.
void SwitchLanguage();
