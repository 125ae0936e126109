/*
 * Shares the main menu's numeric choices and declares its entry function.
 */
#pragma once

enum { MenuTutorial = 1, MenuStory = 2, MenuVs = 3, MenuBonus = 4, MenuRecords = 5, MenuEscape = -1, MenuClosed = 0 };

extern int g_menuChoice;

void RunMainMenu();
