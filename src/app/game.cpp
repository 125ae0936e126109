#include "app/game.h"

#include "app/assets.h"
#include "app/colours.h"
#include "app/data_paths.h"
#include "app/input.h"
#include "app/language.h"
#include "app/main_menu.h"
#include "app/modes.h"
#include "app/records.h"
#include "app/records_screen.h"
#include "app/save_file.h"
#include "app/settings.h"
#include "platform/platform.h"

// The title picture, and in its corner the key that switches the language
// (the pad's X button while the pad is played), named in the language it
// switches to. Drawn for the input it names.
static int DrawTitleScreen() {
    const int forPad = LastInputWasPad();
    static const char* const switches[2][2] = {{"L: English", "L: 日本語"}, {"X: English", "X: 日本語"}};
    ClearScreen();
    DrawImage(0, 0, g_assets.title, 1);
    DrawTextAt(TitleLanguageKeyX, TitleLanguageKeyY, switches[forPad][g_language == LanguageEnglish], ColorLightText);
    FlipScreen();
    return forPad;
}

void SwitchLanguage() {
    SetLanguage(g_language == LanguageEnglish ? LanguageJapanese : LanguageEnglish);
    g_settings.language = g_language;
    RememberPlayerChoices();
}

void RunTitleScreen(void (*onceShown)()) {
    StopSound(g_assets.menuMusic);
    int drawnForPad = DrawTitleScreen();
    PlaySoundHandle(g_assets.titleMusic, PlayLooped, 1);
    while (!IsClickDown() && PumpMessages() != -1) {
        if (onceShown) onceShown();
        onceShown = nullptr;
        if (LastInputWasPad() != drawnForPad) drawnForPad = DrawTitleScreen();
        if (IsKeyDown(KeyL) != 1) continue;
        SwitchLanguage();
        drawnForPad = DrawTitleScreen();
        // One switch per press: the key is let go first.
        while (IsKeyDown(KeyL) == 1 && PumpMessages() != -1) {}
    }
    // A click that came before the title was up.
    if (onceShown && PumpMessages() != -1) onceShown();
    StopSound(g_assets.titleMusic);
}

// The menu's room, up while the menu's own pictures come in.
static void ShowMenuBackground() {
    DrawImage(0, 0, g_assets.menuBack, 0);
    FlipScreen();
}

// Stops the menu music and plays the choice sound to its end.
static void PlayChoiceSound() {
    StopSound(g_assets.menuMusic);
    PlaySoundHandle(g_assets.choiceSound, PlayAndWait, 1);
}

static void RunChosenMode(int choice) {
    switch (choice) {
        case MenuTutorial:
            PlayChoiceSound();
            if (RunTutorial() == ScreenBackedOut) StopSound(g_assets.tutorialMusic);
            break;
        case MenuStory:
            PlayChoiceSound();
            RunStoryMode();
            break;
        case MenuVs:
            PlayChoiceSound();
            RunVsMatch();
            break;
        case MenuBonus:
            PlayChoiceSound();
            RunCreditsRoll();
            break;
        default: break;
    }
}

int StartGame() {
    ResetAssets();
    SetWindowedMode(g_settings.fullscreen ? 0 : 1);
    // The title's picture decodes, and its music is checked, while the
    // window is made.
    StartLoading();
    SetAsyncLoading(1);
    RequestTitleFiles();
    SetAsyncLoading(0);
    if (StartPlatform() == -1) return -1;
    SetWindowTitle("Keldrum");
    SetMuted(g_settings.muted);
    SetChoiceListener(RememberPlayerChoices);
    SetLogOutput(0);
    SetCursorVisible(1);

    SetAsyncLoading(1);
    RequestStartupBatch();
    MakeSharedColours();
    SetAsyncLoading(0);
    ReadSaveFile();
    return 0;
}

// What the title does not need waits until it is on screen.
static void FinishStartup() {
    SetWindowIcon("media/keldrum-icon.png");
    OpenRecords(RecordsPathBesideSave(g_paths.saveFile));
}

int RunGame() {
    if (StartGame() == -1) {
        ShowStartupProblem();
        return -1;
    }
    // The title shows as soon as its own picture and music are in; the
    // rest of the first batch loads meanwhile, and a click quicker than
    // that sees its loading screen before the menu.
    HandleList titleFiles = {{g_assets.title, g_assets.titleMusic}, 2};
    void (*onceShown)() = FinishStartup;
    // The first picture shown is the title's (or its loading screen's).
    do {
        RunLoadingScreen(&titleFiles, -1);
        RunTitleScreen(onceShown);
        onceShown = nullptr;
        RunLoadingScreen(&g_startupBatch, -1);
        PlaySoundHandle(g_assets.menuMusic, PlayLooped, 1);
        ShowMenuBackground();
        RunMainMenu();
        if (g_mainBatchLoaded != 1) {
            LoadMainBatch();
            g_mainBatchLoaded = 1;
        }
        // The records screen goes back to the menu, its music still playing.
        while (g_menuChoice == MenuRecords && PumpMessages() != -1) {
            PlaySoundHandle(g_assets.choiceSound, PlayInBackground, 1);
            RunRecordsScreen();
            ShowMenuBackground();
            RunMainMenu();
        }
        RunChosenMode(g_menuChoice);
    } while (PumpMessages() != -1);
    CloseRecords();
    EndPlatform();
    return 0;
}
