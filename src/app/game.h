// Start-up and the main loop.
#pragma once

// Runs the whole game; returns the process status (0 normal end, -1 when the
// platform cannot start).
int RunGame();
// The title screen, waiting for a click. L switches the language.
void RunTitleScreen();
// Where the title screen names the L key.
enum { TitleLanguageKeyX = 12, TitleLanguageKeyY = 456 };
// Switches between Japanese and English and remembers the choice.
void SwitchLanguage();
