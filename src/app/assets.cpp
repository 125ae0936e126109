/*
 * Tables pair each media path with the address of the g_assets field that takes its handle, and
 * the request functions walk those tables to fill the catalogue one batch at a time. Handles
 * requested for a batch also go into that batch's HandleList, which RunLoadingScreen polls until
 * none is still loading. The same tables feed the check for missing files, so a file added to one
 * is both loaded and checked. Deferred decoding and asynchronous loading are switches that stay
 * set between calls, so the code that turns one on turns it off again before going on. ResetAssets
 * belongs before the first request, because it forgets the handles held so far.
 */
#include "app/assets.h"

#include <cstddef>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/colours.h"
#include "app/language.h"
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

// The handle pointer leads into g_assets itself. It stays good after ResetAssets, which assigns
// new values into the same object and does not move it.
struct AssetEntry {
    int* handle;
    const char* path;
    AssetKind kind;
};

// The title's own files first: the title shows once they are in.
static const AssetEntry StartupFiles[] = {
    {&g_assets.title, "media/title4.png", KindImage},
    {&g_assets.titleMusic, "media/ブラックチックアドベンチャー.mp3", KindSound},
    {&g_assets.creditsRoll, "media/nek.png", KindImage},
    {&g_assets.menuMusic, "media/草原の民.mp3", KindSound},
    {&g_assets.buttonVs, "media/vs1.png", KindImage},
    {&g_assets.buttonTutorial, "media/tyuto.png", KindImage},
    {&g_assets.buttonBonus, "media/sr.png", KindImage},
    {&g_assets.buttonStory, "media/sorvanetaisen.png", KindImage},
    {&g_assets.tutorialBack, "media/wasitu.jpg", KindImage},
    {&g_assets.menuBack, "media/heya.jpg", KindImage},
    {&g_assets.buttonRecords, "media/kiroku.png", KindImage},
};

// media/back.png comes first and is loaded at once; the rest in the background.
static const AssetEntry MenuFiles[] = {
    {&g_assets.plainBack, "media/back.png", KindImage},      {&g_assets.digits[0], "media/0.png", KindImage},
    {&g_assets.digits[1], "media/1.png", KindImage},         {&g_assets.digits[2], "media/2.png", KindImage},
    {&g_assets.digits[3], "media/3.png", KindImage},         {&g_assets.digits[4], "media/4.png", KindImage},
    {&g_assets.digits[5], "media/5.png", KindImage},         {&g_assets.digits[6], "media/6.png", KindImage},
    {&g_assets.digits[7], "media/7.png", KindImage},         {&g_assets.digits[8], "media/8.png", KindImage},
    {&g_assets.digits[9], "media/9.png", KindImage},         {&g_assets.pelliFigure, "media/Pelli.png", KindImage},
    {&g_assets.buttonSlash, "media/slash.png", KindImage},   {&g_assets.buttonHighLow, "media/highlow.png", KindImage},
    {&g_assets.buttonCancel, "media/cancel.png", KindImage}, {&g_assets.enemyTurn, "media/enemyturn.png", KindImage},
    {&g_assets.youWin, "media/youwin.png", KindImage},       {&g_assets.youLose, "media/youlose.png", KindImage},
    {&g_assets.drawResult, "media/draw.png", KindImage},     {&g_assets.pauseOverlay, "media/ru_ru2.png", KindImage},
};

// These 48 files and the credits font make 49 handles in g_mainBatch, within the 80 that a
// HandleList holds.
static const AssetEntry MainFiles[] = {
    {&g_assets.buttonPractice, "media/pra.png", KindImage},
    {&g_assets.buttonEasy, "media/E.png", KindImage},
    {&g_assets.buttonNormal, "media/N.png", KindImage},
    {&g_assets.buttonHard, "media/H.png", KindImage},
    {&g_assets.tomineNeutral, "media/tomine(普).png", KindImage},
    {&g_assets.tomineNeutral2, "media/tomine(普２).png", KindImage},
    {&g_assets.tomineFluster, "media/tomine(汗).png", KindImage},
    {&g_assets.tomineSmile, "media/tomine(笑).png", KindImage},
    {&g_assets.textBar, "media/ber.png", KindImage},
    {&g_assets.table, "media/table.png", KindImage},
    {&g_assets.choiceSound, "media/button68.mp3", KindSound},
    {&g_assets.boardBacking, "media/back2.png", KindImage},
    {&g_assets.vsMusic, "media/nv36.mp3", KindSound},
    {&g_assets.storyPanel, "media/back3.png", KindImage},
    {&g_assets.enemyBand, "media/enemyband.png", KindImage},
    {&g_assets.answerPanel, "media/answerpanel.png", KindImage},
    {&g_assets.padTray, "media/padtray.png", KindImage},
    {&g_assets.boardFrame, "media/boardframe.png", KindImage},
    {&g_assets.entrySlot, "media/entryslot.png", KindImage},
    {&g_assets.buttonStoryFirst, "media/storyfirst.png", KindImage},
    {&g_assets.buttonStoryRetry, "media/storyretry.png", KindImage},
    {&g_assets.commandSound, "media/el-sound03.mp3", KindSound},
    {&g_assets.battle30, "media/battle30.mp3", KindSound},
    {&g_assets.battle37, "media/battle37.mp3", KindSound},
    {&g_assets.battle36, "media/battle36.mp3", KindSound},
    {&g_assets.boss08, "media/boss08.mp3", KindSound},
    {&g_assets.sceneMusic, "media/鞄と少年.mp3", KindSound},
    {&g_assets.endingMusic, "media/v05.mp3", KindSound},
    {&g_assets.tutorialMusic, "media/theme01.mp3", KindSound},
    {&g_assets.sayaneCut, "media/Sayanecut.png", KindImage},
    {&g_assets.sayaneCommand, "media/reihu_s.png", KindImage},
    {&g_assets.seal, "media/huinn.png", KindImage},
    {&g_assets.buttonSpecial, "media/starveil.png", KindImage},
    {&g_assets.sayaneNeutral, "media/sayane(普).png", KindImage},
    {&g_assets.sayaneSmile, "media/sayane(笑).png", KindImage},
    {&g_assets.sayaneCry, "media/sayane(泣).png", KindImage},
    {&g_assets.sayaneAngry, "media/sayane(怒).png", KindImage},
    {&g_assets.sayaneSurprise, "media/sayane(驚).png", KindImage},
    {&g_assets.tomineSmall, "media/tomine_u2.png", KindImage},
    {&g_assets.namePlate, "media/back4.png", KindImage},
    {&g_assets.sayaneFigure, "media/Sayane.png", KindImage},
    {&g_assets.tomineFigure, "media/Tomine.png", KindImage},
    {&g_assets.endingPicture, "media/ED.png", KindImage},
    {&g_assets.buttonDaily, "media/daily.png", KindImage},
    {&g_assets.buttonReview, "media/review.png", KindImage},
    {&g_assets.buttonReviewPad, "media/review_pad.png", KindImage},
    {&g_assets.chartBlock, "media/bar.png", KindImage},
    {&g_assets.recordsBack, "media/sheet.png", KindImage},
};

// The MIDI files the result screens play, rendered ahead once the main
// batch is in.
static const char* const MidiFiles[] = {"media/win.mid", "media/lose.mid"};

// The tables side by side with their lengths, for code that walks the files of all three batches.
// The lengths are taken here, where the arrays are still arrays; through the files pointer sizeof
// would give the size of a pointer.
static const struct {
    const AssetEntry* files;
    size_t count;
} AllFiles[] = {
    {StartupFiles, sizeof StartupFiles / sizeof StartupFiles[0]},
    {MenuFiles, sizeof MenuFiles / sizeof MenuFiles[0]},
    {MainFiles, sizeof MainFiles / sizeof MainFiles[0]},
};

// A handle that comes when the list is full is left out of it. It would still be in the catalogue,
// but the loading screen would neither wait for it nor count it, so a batch has to stay within the
// array's 80 places.
static void AddHandle(HandleList* list, int handle) {
    if (list->count < static_cast<int>(sizeof list->handles / sizeof list->handles[0])) {
        list->handles[list->count++] = handle;
    }
}

// Pictures are only read with their batch; each is decoded at its first
// draw, or ahead when a page hands it to the loaders (PrepareImages), and
// the platform's budget lets go of it once unseen: only the pictures of
// the screens shown take memory. The title's is decoded at once
// (decodeAtOnce), while the window is made.
static void RequestFiles(const AssetEntry* files, size_t count, HandleList* list, int decodeAtOnce) {
    // The switch has the opposite sense to the parameter: decodeAtOnce 1 passes 0 here. It is put
    // back to 0 after the loop so that pictures loaded later by other code are not deferred by
    // accident.
    SetDeferredDecoding(!decodeAtOnce);
    for (size_t i = 0; i < count; ++i) {
        const AssetEntry& entry = files[i];
        if (entry.kind == KindImage)
            LoadPictureInto(entry.handle, entry.path);
        else
            *entry.handle = LoadSoundFile(entry.path);
        // Both branches leave the handle in the catalogue field, one through the pointer and one
        // by assignment, so it is read back from there for the list.
        AddHandle(list, *entry.handle);
    }
    SetDeferredDecoding(0);
}

// The -1 values come from the default initialisers in Assets. The lists are emptied by their
// counts alone, as entries past the count are not read. Nothing is released here: calling this
// after RequestTitleFiles would lose the title's handles and make RequestStartupBatch load those
// files again.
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
    // The check is made on the open descriptor, so it describes the very file that was opened. It
    // is needed because opening a folder for reading succeeds on POSIX systems.
    bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

// The table paths are relative, so the answer depends on the working directory; SetUpDataPaths
// enters the media root before it asks. Each call tries to open all 79 files of the three tables,
// and the result keeps the order of the tables.
std::vector<std::string> MissingMediaFiles() {
    std::vector<std::string> missing;
    for (const auto& batch : AllFiles) {
        for (size_t i = 0; i < batch.count; ++i) {
            if (!IsReadableFile(batch.files[i].path)) missing.push_back(batch.files[i].path);
        }
    }
    return missing;
}

// The title's own files: the first ones of StartupFiles.
enum { TitleFileCount = 2 };

// The local list is thrown away on return; the handles live on in g_assets, where
// RequestStartupBatch finds them. This relies on the title's picture and music being the first
// TitleFileCount entries of StartupFiles, so reordering that table changes what is loaded here.
void RequestTitleFiles() {
    HandleList ahead = {{}, 0};
    RequestFiles(StartupFiles, TitleFileCount, &ahead, 1);
}

// Handles already present are added to the list without a new request, and the first one still at
// -1 ends that loop. After RequestTitleFiles has filled both, first is 2 and the other 9 files are
// requested; with nothing asked for ahead, first stays 0 and all 11 are.
void RequestStartupBatch() {
    const size_t count = sizeof StartupFiles / sizeof StartupFiles[0];
    size_t first = 0;
    // The title's files, when asked for ahead, keep their handles.
    for (; first < TitleFileCount && *StartupFiles[first].handle != -1; ++first)
        AddHandle(&g_startupBatch, *StartupFiles[first].handle);
    RequestFiles(StartupFiles + first, count - first, &g_startupBatch, 0);
}

// The plain background is requested with asynchronous loading off because LoadMainBatch draws it
// behind its loading screen. This function therefore has to run before that one, or plainBack is
// still -1 and the text appears on a cleared screen.
void RequestMenuBatch() {
    SetAsyncLoading(0);
    RequestFiles(MenuFiles, 1, &g_menuBatch, 0);
    SetAsyncLoading(1);
    RequestFiles(MenuFiles + 1, sizeof MenuFiles / sizeof MenuFiles[0] - 1, &g_menuBatch, 0);
    SetAsyncLoading(0);
}

// Requests everything first and then blocks in the loading screen. The font's handle joins the
// list too, so it is waited for and counted like a file. The MIDI files are prepared after the
// screen ends, also when it ended because the window was closed.
void LoadMainBatch() {
    SetAsyncLoading(1);
    RequestFiles(MainFiles, sizeof MainFiles / sizeof MainFiles[0], &g_mainBatch, 0);
    g_assets.creditsFont = MakeFont(25, 7);
    AddHandle(&g_mainBatch, g_assets.creditsFont);
    SetAsyncLoading(0);
    RunLoadingScreen(&g_mainBatch, g_assets.plainBack);
    for (const char* midi : MidiFiles) PrepareMusicFile(midi);
}

static const char* const LoadingTexts[4] = {
    "Now Loading",
    "Now Loading..",
    "Now Loading....",
    "Now Loading......",
};

// Just an answer of exactly 1 counts as loading. Any other result is taken as finished and cannot
// keep the loading screen up.
static int CountStillLoading(const HandleList* list) {
    int loading = 0;
    for (int i = 0; i < list->count; ++i) {
        if (IsLoading(list->handles[i]) == 1) ++loading;
    }
    return loading;
}

// Each turn counts, handles window messages and draws one frame. An empty list, or one whose
// handles are all in, returns before anything is drawn. Nothing is returned, so a caller cannot
// tell from this function whether loading finished or the window was closed.
void RunLoadingScreen(const HandleList* list, int background) {
    for (;;) {
        const int loading = CountStillLoading(list);
        if (loading == 0) return;
        if (PumpMessages() == -1) return;
        ClearScreen();
        if (background != -1) DrawImage(0, 0, background, 0);
        // The counter runs from 0 to 399, so the index stays within 0 to 3 and each text lasts 100
        // frames: at 250 the third one shows. The counter is global, so the next loading screen
        // goes on from where this one stopped.
        DrawTextAt(400, 400, LoadingTexts[g_loadingCounter / 100], ColorLightText);
        // Where files are waited for, how many of the batch's are in.
        if (LoadingIsSlow())
            DrawTextFormatAt(400, 430, ColorLightText, "%d / %d", list->count - loading, list->count);
        FlipScreen();
        g_loadingCounter = (g_loadingCounter + 1) % 400;
    }
}
