#include "app/assets.h"

#include <cstddef>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/colours.h"
#include "app/language.h"
#include "app/main_menu.h"
#include "app/posix_compat.h"
#include "story/story.h"

Assets g_assets;
HandleList g_startupBatch;
HandleList g_menuBatch;
HandleList g_mainBatch;
int g_menuBatchLoaded = 0;
int g_mainBatchLoaded = 0;
int g_tutorialShotsLoaded = 0;
int g_loadingCounter = 0;

enum AssetKind { KindImage, KindSound };

// Pictures that only some modes draw are read with their batch but decoded
// when one of those modes is chosen (see PrepareModePictures), and let go
// again when it ends (ReleaseModePictures); 0: any mode.
enum {
    ForTutorial = 1 << MenuTutorial,
    ForStory = 1 << MenuStory,
    ForVs = 1 << MenuVs,
    ForCredits = 1 << MenuBonus,
    ForMatches = ForVs | ForStory,
    ForRecords = 1 << MenuRecords,  // the records and a match's review
};

struct AssetEntry {
    int* handle;
    const char* path;
    AssetKind kind;
    int onlyFor = 0;  // For... bits; 0: drawn in any mode
    // For... bits of the modes that draw it only late (the story's ending,
    // a special command's cut-in, a match's result and pause): decoded at
    // its first draw rather than when the mode is chosen, so it takes no
    // memory before.
    int lateFor = 0;
};

// The title's own files first: the title shows once they are in.
static const AssetEntry StartupFiles[] = {
    {&g_assets.title, "media/title4.png", KindImage},
    {&g_assets.titleMusic, "media/ブラックチックアドベンチャー.mp3", KindSound},
    {&g_assets.creditsRoll, "media/nek.png", KindImage, ForStory | ForCredits, ForStory},
    {&g_assets.menuMusic, "media/草原の民.mp3", KindSound},
    {&g_assets.buttonVs, "media/vs1.png", KindImage},
    {&g_assets.buttonTutorial, "media/tyuto.png", KindImage},
    {&g_assets.buttonBonus, "media/sr.png", KindImage},
    {&g_assets.buttonStory, "media/sorvanetaisen.png", KindImage},
    {&g_assets.tutorialBack, "media/wasitu.jpg", KindImage, ForTutorial},
    {&g_assets.menuBack, "media/heya.jpg", KindImage},
    {&g_assets.buttonRecords, "media/kiroku.png", KindImage},
};

// media/back.png comes first and is loaded at once; the rest in the background.
static const AssetEntry MenuFiles[] = {
    {&g_assets.plainBack, "media/back.png", KindImage},
    {&g_assets.digits[0], "media/0.png", KindImage},
    {&g_assets.digits[1], "media/1.png", KindImage},
    {&g_assets.digits[2], "media/2.png", KindImage},
    {&g_assets.digits[3], "media/3.png", KindImage},
    {&g_assets.digits[4], "media/4.png", KindImage},
    {&g_assets.digits[5], "media/5.png", KindImage},
    {&g_assets.digits[6], "media/6.png", KindImage},
    {&g_assets.digits[7], "media/7.png", KindImage},
    {&g_assets.digits[8], "media/8.png", KindImage},
    {&g_assets.digits[9], "media/9.png", KindImage},
    {&g_assets.pelliFigure, "media/Pelli.png", KindImage, ForStory},
    {&g_assets.buttonSlash, "media/slash.png", KindImage},
    {&g_assets.buttonHighLow, "media/highlow.png", KindImage},
    {&g_assets.buttonCancel, "media/cancel.png", KindImage},
    {&g_assets.enemyTurn, "media/enemyturn.png", KindImage, ForMatches},
    {&g_assets.youWin, "media/youwin.png", KindImage, ForMatches, ForMatches},
    {&g_assets.youLose, "media/youlose.png", KindImage, ForMatches, ForMatches},
    {&g_assets.drawResult, "media/draw.png", KindImage, ForMatches, ForMatches},
    {&g_assets.pauseOverlay, "media/ru_ru2.png", KindImage, ForMatches, ForMatches},
};

static const AssetEntry MainFiles[] = {
    {&g_assets.buttonPractice, "media/pra.png", KindImage, ForVs},
    {&g_assets.buttonEasy, "media/E.png", KindImage, ForVs},
    {&g_assets.buttonNormal, "media/N.png", KindImage, ForVs},
    {&g_assets.buttonHard, "media/H.png", KindImage, ForVs},
    {&g_assets.tomineNeutral, "media/tomine(普).png", KindImage, ForTutorial | ForStory},
    {&g_assets.tomineNeutral2, "media/tomine(普２).png", KindImage, ForTutorial | ForStory},
    {&g_assets.tomineFluster, "media/tomine(汗).png", KindImage, ForTutorial | ForStory},
    {&g_assets.tomineSmile, "media/tomine(笑).png", KindImage, ForTutorial | ForStory},
    {&g_assets.textBar, "media/ber.png", KindImage, ForTutorial | ForStory},
    {&g_assets.table, "media/table.png", KindImage, ForStory},
    {&g_assets.choiceSound, "media/button68.mp3", KindSound},
    {&g_assets.boardBacking, "media/back2.png", KindImage, ForStory},
    {&g_assets.vsMusic, "media/nv36.mp3", KindSound},
    {&g_assets.storyPanel, "media/back3.png", KindImage, ForStory},
    {&g_assets.enemyBand, "media/enemyband.png", KindImage, ForStory},
    {&g_assets.answerPanel, "media/answerpanel.png", KindImage, ForMatches},
    {&g_assets.padTray, "media/padtray.png", KindImage},
    {&g_assets.boardFrame, "media/boardframe.png", KindImage},
    {&g_assets.entrySlot, "media/entryslot.png", KindImage},
    {&g_assets.buttonStoryFirst, "media/storyfirst.png", KindImage, ForStory},
    {&g_assets.buttonStoryRetry, "media/storyretry.png", KindImage, ForStory},
    {&g_assets.commandSound, "media/el-sound03.mp3", KindSound},
    {&g_assets.battle30, "media/battle30.mp3", KindSound},
    {&g_assets.battle37, "media/battle37.mp3", KindSound},
    {&g_assets.battle36, "media/battle36.mp3", KindSound},
    {&g_assets.boss08, "media/boss08.mp3", KindSound},
    {&g_assets.sceneMusic, "media/鞄と少年.mp3", KindSound},
    {&g_assets.endingMusic, "media/v05.mp3", KindSound},
    {&g_assets.tutorialMusic, "media/theme01.mp3", KindSound},
    {&g_assets.sayaneCut, "media/Sayanecut.png", KindImage, ForStory, ForStory},
    {&g_assets.sayaneCommand, "media/reihu_s.png", KindImage, ForStory, ForStory},
    {&g_assets.seal, "media/huinn.png", KindImage, ForStory},
    {&g_assets.buttonSpecial, "media/starveil.png", KindImage, ForStory},
    {&g_assets.sayaneNeutral, "media/sayane(普).png", KindImage, ForStory},
    {&g_assets.sayaneSmile, "media/sayane(笑).png", KindImage, ForStory},
    {&g_assets.sayaneCry, "media/sayane(泣).png", KindImage, ForStory},
    {&g_assets.sayaneAngry, "media/sayane(怒).png", KindImage, ForStory},
    {&g_assets.sayaneSurprise, "media/sayane(驚).png", KindImage, ForStory},
    {&g_assets.tomineSmall, "media/tomine_u2.png", KindImage, ForStory},
    {&g_assets.namePlate, "media/back4.png", KindImage, ForStory},
    {&g_assets.sayaneFigure, "media/Sayane.png", KindImage, ForStory},
    {&g_assets.tomineFigure, "media/Tomine.png", KindImage, ForTutorial | ForStory},
    {&g_assets.endingPicture, "media/ED.png", KindImage, ForStory, ForStory},
    {&g_assets.buttonDaily, "media/daily.png", KindImage},
    {&g_assets.buttonReview, "media/review.png", KindImage},
    {&g_assets.chartBlock, "media/bar.png", KindImage},
    {&g_assets.recordsBack, "media/sheet.png", KindImage, ForRecords, ForRecords},
};

// The MIDI files the result screens play, rendered ahead once the main
// batch is in.
static const char* const MidiFiles[] = {"media/win.mid", "media/lose.mid"};

static const struct {
    const AssetEntry* files;
    size_t count;
} AllFiles[] = {
    {StartupFiles, sizeof StartupFiles / sizeof StartupFiles[0]},
    {MenuFiles, sizeof MenuFiles / sizeof MenuFiles[0]},
    {MainFiles, sizeof MainFiles / sizeof MainFiles[0]},
};

static void AddHandle(HandleList* list, int handle) {
    if (list->count < static_cast<int>(sizeof list->handles / sizeof list->handles[0])) {
        list->handles[list->count++] = handle;
    }
}

static void RequestFiles(const AssetEntry* files, size_t count, HandleList* list) {
    for (size_t i = 0; i < count; ++i) {
        const AssetEntry& entry = files[i];
        if (entry.onlyFor) SetDeferredDecoding(1);
        if (entry.kind == KindImage)
            LoadPictureInto(entry.handle, entry.path);
        else
            *entry.handle = LoadSoundFile(entry.path);
        if (entry.onlyFor) SetDeferredDecoding(0);
        AddHandle(list, *entry.handle);
    }
}

void ResetAssets() {
    g_assets = Assets();
    g_startupBatch.count = 0;
    g_menuBatch.count = 0;
    g_mainBatch.count = 0;
    g_menuBatchLoaded = 0;
    g_mainBatchLoaded = 0;
    g_tutorialShotsLoaded = 0;
    g_loadingCounter = 0;
    ForgetOpponentImageSets();
    ForgetLocalisedPictures();
}

// A regular file that can be opened for reading. Opened without blocking,
// so a FIFO of that name answers at once instead of waiting for a writer.
static bool IsReadableFile(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

std::vector<std::string> MissingMediaFiles() {
    struct Batch {
        const AssetEntry* files;
        size_t count;
    };
    const Batch batches[] = {
        {StartupFiles, sizeof StartupFiles / sizeof StartupFiles[0]},
        {MenuFiles, sizeof MenuFiles / sizeof MenuFiles[0]},
        {MainFiles, sizeof MainFiles / sizeof MainFiles[0]},
    };
    std::vector<std::string> missing;
    for (const Batch& batch : batches) {
        for (size_t i = 0; i < batch.count; ++i) {
            if (!IsReadableFile(batch.files[i].path)) missing.push_back(batch.files[i].path);
        }
    }
    return missing;
}

// The title's own files: the first ones of StartupFiles.
enum { TitleFileCount = 2 };

void RequestTitleFiles() {
    HandleList ahead = {{}, 0};
    RequestFiles(StartupFiles, TitleFileCount, &ahead);
}

void RequestStartupBatch() {
    const size_t count = sizeof StartupFiles / sizeof StartupFiles[0];
    size_t first = 0;
    // The title's files, when asked for ahead, keep their handles.
    for (; first < TitleFileCount && *StartupFiles[first].handle != -1; ++first)
        AddHandle(&g_startupBatch, *StartupFiles[first].handle);
    RequestFiles(StartupFiles + first, count - first, &g_startupBatch);
}

void RequestMenuBatch() {
    SetAsyncLoading(0);
    RequestFiles(MenuFiles, 1, &g_menuBatch);
    SetAsyncLoading(1);
    RequestFiles(MenuFiles + 1, sizeof MenuFiles / sizeof MenuFiles[0] - 1, &g_menuBatch);
    SetAsyncLoading(0);
}

void LoadMainBatch() {
    SetAsyncLoading(1);
    RequestFiles(MainFiles, sizeof MainFiles / sizeof MainFiles[0], &g_mainBatch);
    g_assets.creditsFont = MakeFont(25, 7);
    AddHandle(&g_mainBatch, g_assets.creditsFont);
    SetAsyncLoading(0);
    RunLoadingScreen(&g_mainBatch, g_assets.plainBack);
    for (const char* midi : MidiFiles) PrepareMusicFile(midi);
}

static int ModePictures(int choice, int* handles, int ahead);

void PrepareModePictures(int choice) {
    // The story has each page's pictures decoded ahead of it (PlayScene),
    // and its matches' at their first draw: of its many pictures, only
    // those of the coming page take memory.
    if (choice < MenuTutorial || choice > MenuBonus || choice == MenuStory) return;
    int handles[sizeof(Assets) / sizeof(int)];
    PrepareImages(handles, ModePictures(choice, handles, 1));
}

// Gathers the pictures that only the chosen mode draws; ahead: only those
// it draws early on.
static int ModePictures(int choice, int* handles, int ahead) {
    int count = 0;
    for (const auto& batch : AllFiles) {
        for (size_t i = 0; i < batch.count; ++i) {
            const AssetEntry& entry = batch.files[i];
            if (!(entry.onlyFor & (1 << choice)) || *entry.handle == -1) continue;
            if (ahead && (entry.lateFor & (1 << choice))) continue;
            handles[count++] = *entry.handle;
        }
    }
    return count;
}

void ReleaseShellPictures() {
    const int shell[] = {g_assets.title, g_assets.menuBack};
    ReleaseImages(shell, 2);
}

void ReleaseModePictures(int choice) {
    if (choice < MenuTutorial || choice > MenuBonus) return;
    int handles[sizeof(Assets) / sizeof(int)];
    int count = ModePictures(choice, handles, 0);
    // The story's own sets and the tutorial's screenshots, where loaded.
    if (choice == MenuStory) {
        for (const int* h = &g_assets.pelliCut; h <= &g_assets.wennaFigure; ++h) {
            if (*h != -1) handles[count++] = *h;
        }
    }
    if (choice == MenuTutorial) {
        for (int shot : g_assets.tutorialShots) {
            if (shot != -1) handles[count++] = shot;
        }
    }
    ReleaseImages(handles, count);
}

static const char* const LoadingTexts[4] = {
    "Now Loading",
    "Now Loading..",
    "Now Loading....",
    "Now Loading......",
};

static int AnyStillLoading(const HandleList* list) {
    for (int i = 0; i < list->count; ++i) {
        if (IsLoading(list->handles[i]) == 1) return 1;
    }
    return 0;
}

void RunLoadingScreen(const HandleList* list, int background) {
    for (;;) {
        if (!AnyStillLoading(list)) return;
        if (PumpMessages() == -1) return;
        ClearScreen();
        if (background != -1) DrawImage(0, 0, background, 0);
        DrawTextAt(400, 400, LoadingTexts[g_loadingCounter / 100], ColorLightText);
        g_loadingCounter = (g_loadingCounter + 1) % 400;
    }
}
