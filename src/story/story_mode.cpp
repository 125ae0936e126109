// The story tournament: the opening, four matches with their scenes, the
// taunt after a lost match, and the ending that unlocks the bonus.
#include "app/assets.h"
#include "app/colours.h"
#include "app/input.h"
#include "app/language.h"
#include "app/modes.h"
#include "app/records.h"
#include "app/save_file.h"
#include "cpu/cpu.h"
#include "match/match_screens.h"
#include "platform/platform.h"
#include "story/story.h"
#include "story/story_progress.h"
#include "story/story_scenes.h"

namespace {

struct StoryImage {
    int* handle;
    const char* path;
};

const StoryImage kPelliSet[] = {
    {&g_assets.pelliCut, "media/Pellicut.png"},       {&g_assets.pelliSmall, "media/pelli_u2.png"},
    {&g_assets.pelliNeutral, "media/pelli(普).png"},  {&g_assets.pelliSmile, "media/pelli(笑).png"},
    {&g_assets.pelliCry, "media/pelli(泣).png"},      {&g_assets.pelliCommand, "media/touhu_s.png"},
    {&g_assets.ice, "media/koori.png"},
};
const StoryImage kVelkaSet[] = {
    {&g_assets.velkaNeutral, "media/velka(普).png"}, {&g_assets.velkaSmile, "media/velka(笑).png"},
    {&g_assets.velkaExasperated, "media/velka(や).png"}, {&g_assets.velkaSmall, "media/velka_u.png"},
    {&g_assets.velkaCut, "media/Velkacut.png"},      {&g_assets.velkaCommand, "media/koihu_s.png"},
    {&g_assets.velkaFigure, "media/Velka.png"},
};
const StoryImage kTomineSet[] = {
    {&g_assets.tomineCut, "media/Tominecut.png"},
    {&g_assets.tomineCommand, "media/tominenosekai_s.png"},
};
const StoryImage kWennaSet[] = {
    {&g_assets.wennaNeutral, "media/wenna(普).png"},  {&g_assets.wennaSmile, "media/wenna(笑).png"},
    {&g_assets.wennaDefeated, "media/wenna(敗).png"}, {&g_assets.wennaSmall, "media/wenna_u.png"},
    {&g_assets.wennaCut, "media/Wennacut.png"},       {&g_assets.wennaCommand, "media/kamen_s.png"},
    {&g_assets.wennaFigure, "media/Wenna.png"},
};

struct StoryImageSet {
    const StoryImage* files;
    int count;
};

template <int N>
constexpr StoryImageSet SetOf(const StoryImage (&files)[N]) {
    return StoryImageSet{files, N};
}

const StoryImageSet kImageSets[] = {{nullptr, 0}, SetOf(kPelliSet), SetOf(kVelkaSet), SetOf(kTomineSet),
                                    SetOf(kWennaSet)};

// The result screens of a story match, by matchOutcome. The line at
// (100, 370) takes the score.
struct StoryResult {
    int outcome;
    StoryMatchResult result;
    const int* image;
    const char* music;
    const char* line;  // nullptr: none
};
const StoryResult kStoryResults[] = {
    {OutcomeCpuWon, StoryMatchLost, &g_assets.youLose, "media/lose.mid", nullptr},
    {OutcomePlayerWon, StoryMatchWon, &g_assets.youWin, "media/win.mid", N_("スコアは%dでした。")},
    {OutcomeDraw, StoryMatchDrawn, &g_assets.drawResult, "media/lose.mid", N_("引き分けです。18ターン以内に決着をつけましょう")},
};

// A closed window ends the program during a story match.
void EndIfWindowClosed() {
    if (PumpMessages() == -1) {
        EndPlatform();
        ExitProgram(1);
    }
}

StoryMatchResult ShowStoryResult(const StoryOpponent& opponent) {
    const MatchState& m = g_match;
    FinishRecordedMatch(m.matchOutcome);
    StopSound(*opponent.music);
    SetDrawTarget(FrontScreen);
    ScreenShown();
    StoryMatchResult result = StoryMatchLost;
    for (const StoryResult& r : kStoryResults) {
        if (r.outcome != m.matchOutcome) continue;
        DrawImage(0, 0, *r.image, 0);
        if (r.line) DrawTextFormatAt(100, 370, ColorDarkText, Tr(r.line), MatchScore(m.bills, m.turnCount));
        PlayMusicFile(r.music, PlayInBackground);
        result = r.result;
    }
    DrawTextFormatAt(100, 350, ColorDarkText, Tr("相手のナンバーは%d%d%dでした。"), m.cpuSecret[0], m.cpuSecret[1],
                     m.cpuSecret[2]);
    // The extra match's deadline takes the match in its own turn, before the
    // CPU calls: say so where the other results put their second line.
    if (m.matchOutcome == OutcomeCpuWon && m.maskDeadlineTurn > 0 && m.turnCount == m.maskDeadlineTurn)
        DrawTextAt(100, 370, Tr(DeadlineLossLine), ColorDarkText, 0);
    return result;
}

// Shows a scene whose first page stays up while an image set loads.
int PlaySceneLoadingOnFirstPage(const Scene& scene, int set, int music) {
    ShowScenePage(scene.pages[0]);
    LoadOpponentImageSet(set);
    if (WaitClickOrEscape() == -1) {
        StopSound(music);
        return -1;
    }
    return PlayScene(Scene{scene.pages + 1, scene.count - 1}, music);
}

int PlayIntro(const StoryOpponent& o) {
    if (o.setBeforeIntro) LoadOpponentImageSet(o.setBeforeIntro);
    if (o.setOnFirstPage) return PlaySceneLoadingOnFirstPage(*o.intro, o.setOnFirstPage, g_assets.sceneMusic);
    return PlayScene(*o.intro, g_assets.sceneMusic);
}

}  // namespace

const StoryOpponent kStoryOpponents[4] = {
    {1, "Pelli", DifficultyNormal, &g_assets.battle30, &g_assets.pelliSmall, 100, 0, 2, &FreezeCommand,
     &SceneRound1Intro, &SceneRound1Won, &SceneRound1Taunt, 0, 1, 2},
    {2, "Velka", DifficultyNormal, &g_assets.battle37, &g_assets.velkaSmall, 120, 0, 3, &HighDigitsCommand,
     &SceneRound2Intro, &SceneRound2Won, &SceneRound2Taunt, 0, 0, 0},
    {3, "Tomine", DifficultyHard, &g_assets.battle36, &g_assets.tomineSmall, 100, 0, 0, &ExtraCallCommand,
     &SceneFinalIntro, &SceneFinalWon, &SceneFinalTaunt, 3, 0, 0},
    {4, "Wenna", DifficultyExtra, &g_assets.boss08, &g_assets.wennaSmall, 50, 0, 2, &DeadlineCommand,
     &SceneExtraIntro, &SceneExtraWon, &SceneExtraTaunt, 4, 0, 0},
};

void LoadOpponentImageSet(int set) {
    if (set < 1 || set > 4 || g_opponentAssetsLoaded[set]) return;
    SetAsyncLoading(0);
    const StoryImageSet& s = kImageSets[set];
    for (int i = 0; i < s.count; ++i) LoadPictureInto(s.files[i].handle, s.files[i].path);
    g_opponentAssetsLoaded[set] = 1;
}

StoryMatchResult RunStoryMatch(const StoryOpponent& o) {
    MatchState& m = g_match;
    StopSound(g_assets.sceneMusic);
    m.padTop = StoryPadTop;
    DrawImage(0, 0, g_assets.table, 0);
    DrawImage(o.bannerX, o.bannerY, *o.banner, 1);
    ResetMatch();
    m.specialCommandEnabled = 1;
    m.maskDeadlineTurn = 0;
    m.difficulty = o.difficulty;
    ChooseCpuSecret();

    PlaySoundHandle(g_assets.menuMusic, PlayLooped, 1);
    if (EnterPlayerSecret(LayoutStory) == -9) {
        StopSound(g_assets.menuMusic);
        return StoryMatchQuit;
    }
    StopSound(g_assets.menuMusic);
    m.bills = StoryStartBills;
    m.opponentIndex = o.opponentIndex;
    BeginRecordedMatch(RecordModeStory, o.opponentIndex, nullptr);
    PlaySoundHandle(*o.music, PlayLooped, 1);

    while (m.matchOutcome == OutcomeRunning) {
        EndIfWindowClosed();
        m.commandKind = ReadPlayerTurn(LayoutStory);
        m.turnCount += 1;
        if (m.commandKind == -9) {
            StopSound(*o.music);
            FinishRecordedMatch(RecordAbandoned);
            return StoryMatchQuit;
        }
        if (ResolvePlayerCommand(LayoutStory) == 1) m.matchOutcome = OutcomePlayerWon;
        NoteItemAnswer();
        EndIfWindowClosed();
        if (OpponentCommandFires(o)) FireOpponentCommand(o);
        if (o.command == &DeadlineCommand && m.turnCount == m.maskDeadlineTurn) m.matchOutcome = OutcomeCpuWon;
        ChooseCpuCall();
        if (m.matchOutcome != OutcomePlayerWon && m.matchOutcome != OutcomeCpuWon) {
            EndIfWindowClosed();
            if (ResolveCpuCall(LayoutStory) == 1) {
                m.matchOutcome = OutcomeCpuWon;
            } else if (m.turnCount > StoryTurnLimit) {
                m.matchOutcome = OutcomeDraw;
            }
        }
        if (o.command == &FreezeCommand) {
            if (m.turnCount == m.freezeEndTurn) m.boardFrozen = -1;
            m.cpu.forceRandomCall = -1;
        }
    }
    return ShowStoryResult(o);
}

int RunStoryMode() {
    const int sceneMusic = g_assets.sceneMusic;
    // After a lost match the player may start again from its intro.
    int startMatch = 0;  // 0: the opening; 1 to 4: that match's intro
    if (g_storyProgress.lostMatch != 0) {
        WaitButtonRelease();
        startMatch = ChooseStoryStart(g_storyProgress.lostMatch);
        if (startMatch == -1) return -1;
    }
    PlaySoundHandle(sceneMusic, PlayLooped, 1);
    WaitButtonRelease();
    if (startMatch == 0 && PlayScene(SceneOpening, sceneMusic) == -1) return -1;

    for (int i = startMatch == 0 ? 0 : startMatch - 1; i < 4; ++i) {
        const StoryOpponent& o = kStoryOpponents[i];
        // A run started at this match has not loaded the set an earlier win would have.
        if (i + 1 == startMatch && !o.setOnFirstPage) LoadOpponentImageSet(o.opponentIndex);
        if (PlayIntro(o) == -1) return -1;
        StoryMatchResult result = RunStoryMatch(o);
        if (result == StoryMatchQuit) return -1;
        if (result == StoryMatchWon) LoadOpponentImageSet(o.setOnWinResult);
        if (result != StoryMatchWon) RememberLostMatch(o.opponentIndex);
        WaitClickOrEscape();  // Escape on a result screen counts as a click
        PlaySoundHandle(sceneMusic, PlayLooped, 1);
        if (result != StoryMatchWon) {
            if (PlayScene(*o.tauntScene, sceneMusic) == -1) return -1;
            StopSound(sceneMusic);
            return 0;
        }
        if (PlayScene(*o.wonScene, sceneMusic) == -1) return -1;
    }

    StopSound(sceneMusic);
    PlaySoundHandle(g_assets.endingMusic, PlayLooped, 1);
    if (PlayScene(SceneEnding, g_assets.endingMusic) == -1) return -1;
    StopSound(g_assets.endingMusic);
    ForgetStoryProgress();
    g_save.bonusUnlocked = 1;
    WriteSaveFile();
    RunCreditsRoll();
    return 0;
}
