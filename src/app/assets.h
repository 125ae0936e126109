// The asset catalogue: one platform handle per media file, by role. Handles
// are requested once per run in batches and never released before shutdown;
// when a picture is decoded and let go again is the platform's budget's to
// decide (see PrepareImages).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct Assets {
    // start-up batch
    int title = -1;           // media/title4.png
    int creditsRoll = -1;     // media/nek.png
    int menuMusic = -1;       // media/草原の民.mp3
    int titleMusic = -1;      // media/ブラックチックアドベンチャー.mp3
    int buttonVs = -1;        // media/vs1.png
    int buttonTutorial = -1;  // media/tyuto.png
    int buttonBonus = -1;     // media/sr.png
    int buttonStory = -1;     // media/sorvanetaisen.png
    int tutorialBack = -1;    // media/wasitu.jpg
    int menuBack = -1;        // media/heya.jpg
    int buttonRecords = -1;   // media/kiroku.png

    // menu batch
    int plainBack = -1;                                         // media/back.png
    int digits[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // media/0.png .. media/9.png
    int pelliFigure = -1;                                       // media/Pelli.png
    int buttonSlash = -1;                                       // media/slash.png
    int buttonHighLow = -1;                                     // media/highlow.png
    int buttonCancel = -1;                                      // media/cancel.png
    int enemyTurn = -1;                                         // media/enemyturn.png
    int youWin = -1;                                            // media/youwin.png
    int youLose = -1;                                           // media/youlose.png
    int drawResult = -1;                                        // media/draw.png
    int pauseOverlay = -1;                                      // media/ru_ru2.png

    // main batch
    int buttonPractice = -1;    // media/pra.png
    int buttonEasy = -1;        // media/E.png
    int buttonNormal = -1;      // media/N.png
    int buttonHard = -1;        // media/H.png
    int tomineNeutral = -1;     // media/tomine(普).png
    int tomineNeutral2 = -1;    // media/tomine(普２).png
    int tomineFluster = -1;     // media/tomine(汗).png
    int tomineSmile = -1;       // media/tomine(笑).png
    int textBar = -1;           // media/ber.png
    int table = -1;             // media/table.png
    int choiceSound = -1;       // media/button68.mp3
    int boardBacking = -1;      // media/back2.png
    int vsMusic = -1;           // media/nv36.mp3
    int storyPanel = -1;        // media/back3.png
    int enemyBand = -1;         // media/enemyband.png
    int answerPanel = -1;       // media/answerpanel.png
    int padTray = -1;           // media/padtray.png
    int boardFrame = -1;        // media/boardframe.png
    int entrySlot = -1;         // media/entryslot.png
    int buttonStoryFirst = -1;  // media/storyfirst.png
    int buttonStoryRetry = -1;  // media/storyretry.png
    int commandSound = -1;      // media/el-sound03.mp3
    int battle30 = -1;          // media/battle30.mp3
    int battle37 = -1;          // media/battle37.mp3
    int battle36 = -1;          // media/battle36.mp3
    int boss08 = -1;            // media/boss08.mp3
    int sceneMusic = -1;        // media/鞄と少年.mp3
    int endingMusic = -1;       // media/v05.mp3
    int tutorialMusic = -1;     // media/theme01.mp3
    int sayaneCut = -1;         // media/Sayanecut.png
    int sayaneCommand = -1;     // media/reihu_s.png
    int seal = -1;              // media/huinn.png
    int buttonSpecial = -1;     // media/starveil.png
    int sayaneNeutral = -1;     // media/sayane(普).png
    int sayaneSmile = -1;       // media/sayane(笑).png
    int sayaneCry = -1;         // media/sayane(泣).png
    int sayaneAngry = -1;       // media/sayane(怒).png
    int sayaneSurprise = -1;    // media/sayane(驚).png
    int tomineSmall = -1;       // media/tomine_u2.png
    int namePlate = -1;         // media/back4.png
    int sayaneFigure = -1;      // media/Sayane.png
    int tomineFigure = -1;      // media/Tomine.png
    int endingPicture = -1;     // media/ED.png
    int buttonDaily = -1;       // media/daily.png
    int buttonReview = -1;      // media/review.png
    int buttonReviewPad = -1;   // media/review_pad.png: the same, naming the pad's button
    int chartBlock = -1;        // media/bar.png
    int recordsBack = -1;       // media/sheet.png
    int creditsFont = -1;       // created font, size 25, thickness 7

    // story's own sets, loaded on first use (-1 until then)
    int pelliCut = -1, pelliSmall = -1, pelliNeutral = -1, pelliSmile = -1, pelliCry = -1, pelliCommand = -1;
    int ice = -1;
    int velkaNeutral = -1, velkaSmile = -1, velkaExasperated = -1, velkaSmall = -1, velkaCut = -1;
    int velkaCommand = -1, velkaFigure = -1;
    int tomineCut = -1, tomineCommand = -1;
    int wennaNeutral = -1, wennaSmile = -1, wennaDefeated = -1, wennaSmall = -1, wennaCut = -1;
    int wennaCommand = -1, wennaFigure = -1;

    // the tutorial's screenshots, media/キャプチャ2.png .. キャプチャ7.png,
    // requested on its first visit (-1 until then)
    int tutorialShots[6] = {-1, -1, -1, -1, -1, -1};
};

// Program-wide catalogue.
extern Assets g_assets;

// A batch's handle list, as the loading screen polls it.
struct HandleList {
    int handles[80];
    int count;
};

extern HandleList g_startupBatch;
extern HandleList g_menuBatch;
extern HandleList g_mainBatch;
extern int g_menuBatchLoaded;
extern int g_mainBatchLoaded;
extern int g_tutorialShotsLoaded;  // 1 once the tutorial's screenshots were requested
extern int g_loadingCounter;

// A fresh catalogue, every handle -1 (program start).
void ResetAssets();
// Request the batches (background loading as each batch requires).
// The title's picture and music can be asked for on their own first,
// before the window is made; the startup batch then keeps their handles.
void RequestTitleFiles();
void RequestStartupBatch();
void RequestMenuBatch();
void LoadMainBatch();  // requests the batch and runs its loading screen
// The files of the three batches that cannot be opened from the working
// directory as regular files (a folder or a FIFO of that name is not one),
// by their paths under media/, for the message on stderr.
std::vector<std::string> MissingMediaFiles();

// Runs until no handle of the list is loading, or the window closes.
void RunLoadingScreen(const HandleList* list, int background);
