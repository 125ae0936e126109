// The asset catalogue: one platform handle per media file, by role. Handles
// are requested once per run in batches and never released before shutdown.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct Assets {
    // start-up batch
    int title;          // media/title4.png
    int creditsRoll;    // media/nek.png
    int menuMusic;      // media/草原の民.mp3
    int titleMusic;     // media/ブラックチックアドベンチャー.mp3
    int buttonVs;       // media/vs1.png
    int buttonTutorial; // media/tyuto.png
    int buttonBonus;    // media/sr.png
    int buttonStory;    // media/sorvanetaisen.png
    int tutorialBack;   // media/wasitu.jpg
    int menuBack;       // media/heya.jpg
    int buttonRecords;  // media/kiroku.png

    // menu batch
    int plainBack;      // media/back.png
    int digits[10];     // media/0.png .. media/9.png
    int pelliFigure;    // media/Pelli.png
    int buttonSlash;    // media/slash.png
    int buttonHighLow;  // media/highlow.png
    int buttonCancel;   // media/cancel.png
    int enemyTurn;      // media/enemyturn.png
    int youWin;         // media/youwin.png
    int youLose;        // media/youlose.png
    int drawResult;     // media/draw.png
    int pauseOverlay;   // media/ru_ru2.png

    // main batch
    int buttonPractice; // media/pra.png
    int buttonEasy;     // media/E.png
    int buttonNormal;   // media/N.png
    int buttonHard;     // media/H.png
    int tomineNeutral;  // media/tomine(普).png
    int tomineNeutral2; // media/tomine(普２).png
    int tomineFluster;  // media/tomine(汗).png
    int tomineSmile;    // media/tomine(笑).png
    int textBar;        // media/ber.png
    int table;          // media/table.png
    int choiceSound;    // media/button68.mp3
    int boardBacking;   // media/back2.png
    int vsMusic;        // media/nv36.mp3
    int storyPanel;     // media/back3.png
    int enemyBand;      // media/enemyband.png
    int answerPanel;    // media/answerpanel.png
    int padTray;        // media/padtray.png
    int boardFrame;     // media/boardframe.png
    int entrySlot;      // media/entryslot.png
    int buttonStoryFirst;  // media/storyfirst.png
    int buttonStoryRetry;  // media/storyretry.png
    int commandSound;   // media/el-sound03.mp3
    int battle30;       // media/battle30.mp3
    int battle37;       // media/battle37.mp3
    int battle36;       // media/battle36.mp3
    int boss08;         // media/boss08.mp3
    int sceneMusic;     // media/鞄と少年.mp3
    int endingMusic;    // media/v05.mp3
    int tutorialMusic;  // media/theme01.mp3
    int sayaneCut;      // media/Sayanecut.png
    int sayaneCommand;  // media/reihu_s.png
    int seal;           // media/huinn.png
    int buttonSpecial;  // media/starveil.png
    int sayaneNeutral;  // media/sayane(普).png
    int sayaneSmile;    // media/sayane(笑).png
    int sayaneCry;      // media/sayane(泣).png
    int sayaneAngry;    // media/sayane(怒).png
    int sayaneSurprise; // media/sayane(驚).png
    int tomineSmall;    // media/tomine_u2.png
    int namePlate;      // media/back4.png
    int sayaneFigure;   // media/Sayane.png
    int tomineFigure;   // media/Tomine.png
    int endingPicture;  // media/ED.png
    int buttonDaily;    // media/daily.png
    int buttonReview;   // media/review.png
    int chartBlock;     // media/bar.png
    int recordsBack;    // media/sheet.png
    int creditsFont;    // created font, size 25, thickness 7

    // story's own sets, loaded on first use (-1 until then)
    int pelliCut, pelliSmall, pelliNeutral, pelliSmile, pelliCry, pelliCommand, ice;
    int velkaNeutral, velkaSmile, velkaExasperated, velkaSmall, velkaCut, velkaCommand, velkaFigure;
    int tomineCut, tomineCommand;
    int wennaNeutral, wennaSmile, wennaDefeated, wennaSmall, wennaCut, wennaCommand, wennaFigure;

    // the tutorial's screenshots, media/キャプチャ2.png .. キャプチャ7.png,
    // requested on its first visit (-1 until then)
    int tutorialShots[6];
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

// Sets every handle of the catalogue to -1 (program start).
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

// Hands the pictures that only the chosen mode draws to the loaders, to
// decode while the choice sound plays (a MenuChoice; the story and others
// do nothing: the story's pages have theirs decoded one page ahead).
void PrepareModePictures(int choice);
// Lets go of the decoded pictures that only the chosen mode draws (its own
// story sets and screenshots too), once it has ended; and of the title's
// and the menu's pictures while a mode runs. Each is decoded again when
// next drawn (see ReleaseImages).
void ReleaseModePictures(int choice);
void ReleaseShellPictures();
// Runs until no handle of the list is loading, or the window closes.
void RunLoadingScreen(const HandleList* list, int background);
