// The story tournament: the opening, four matches with their scenes, the
// taunt after a lost match, and the ending that unlocks the bonus.
#include <iterator>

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

// clang-format off
const StoryImage kPelliSet[] = {
    {&g_assets.pelliCut, "media/Pellicut.png"},       {&g_assets.pelliSmall, "media/pelli_u2.png"},
    {&g_assets.pelliNeutral, "media/pelli(普).png"},  {&g_assets.pelliSmile, "media/pelli(笑).png"},
    {&g_assets.pelliCry, "media/pelli(泣).png"},      {&g_assets.pelliCommand, "media/touhu_s.png"},
    {&g_assets.ice, "media/koori.png"},
};
// Set 2 is loaded while the result of a won first match is up, because Pelli's row names it in
// setOnWinResult. A run started at match 2 skips that win, so RunStoryMode loads the set itself
// before the intro.
const StoryImage kVelkaSet[] = {
    {&g_assets.velkaNeutral, "media/velka(普).png"}, {&g_assets.velkaSmile, "media/velka(笑).png"},
    {&g_assets.velkaExasperated, "media/velka(や).png"}, {&g_assets.velkaSmall, "media/velka_u.png"},
    {&g_assets.velkaCut, "media/Velkacut.png"},      {&g_assets.velkaCommand, "media/koihu_s.png"},
    {&g_assets.velkaFigure, "media/Velka.png"},
};
// Holds only the cut-in and the command picture. The small picture, portraits and standing figure
// that the final's row and scenes draw are not in it, so LoadOpponentImageSet(3) does not load
// them.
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

// The result screens of a story match, by matchOutcome. The line at
// (100, 370) takes the score.
struct StoryResult {
    int outcome;
    StoryMatchResult result;
    const int* image;
    const char* music;
    // Drawn with the score as its format argument even when it has no %d, as in the draw's line,
    // where the argument is simply ignored.
    const char* line;  // nullptr: none
};
// The lost row has no line, which leaves (100, 370) free for the deadline's reason in
// DrawStoryResult. An outcome without a row would draw no picture and count as lost.
const StoryResult kStoryResults[] = {
    {OutcomeCpuWon, StoryMatchLost, &g_assets.youLose, "media/lose.mid", nullptr},
    {OutcomePlayerWon, StoryMatchWon, &g_assets.youWin, "media/win.mid", N_("スコアは%dでした。")},
    {OutcomeDraw, StoryMatchDrawn, &g_assets.drawResult, "media/lose.mid", N_("引き分けです。18ターン以内に決着をつけましょう")},
};
// clang-format on

// A closed window ends the program during a story match.
void EndIfWindowClosed() {
    if (PumpMessages() == -1) {
        EndPlatform();
        ExitProgram(1);
    }
}

// Drawn again after each look at the review.
void DrawStoryResult() {
    // Everything shown is read from g_match, which nothing resets between the match's end and the
    // next RunStoryMatch, so the screen can be rebuilt as often as the review is opened.
    const MatchState& m = g_match;
    for (const StoryResult& r : kStoryResults) {
        if (r.outcome != m.matchOutcome) continue;
        DrawImage(0, 0, *r.image, 0);
        if (r.line) DrawTextFormatAt(100, 370, ColorDarkText, Tr(r.line), MatchScore(m.bills, m.turnCount));
    }
    DrawTextFormatAt(100, 350, ColorDarkText, Tr("相手のナンバーは%d%d%dでした。"), m.cpuSecret[0], m.cpuSecret[1],
                     m.cpuSecret[2]);
    // The extra match's deadline takes the match in its own turn, before the
    // CPU calls: say so where the other results put their second line.
    if (m.matchOutcome == OutcomeCpuWon && m.maskDeadlineTurn > 0 && m.turnCount == m.maskDeadlineTurn) {
        // The turn's own call is the last log entry: only a number call with an eat of 3 counts as
        // the late hit. The count is tested first because the log may be empty.
        const CallLog& log = m.playerCallLog;
        const bool hit = log.count > 0 && log.entries[log.count - 1].kind == CallNumber &&
                         log.entries[log.count - 1].answer.eat == 3;
        DrawTextAt(100, 370, Tr(hit ? DeadlineLateHitLine : DeadlineLossLine), ColorDarkText);
    }
    DrawReviewButton(m.matchOutcome);
    FlipScreen();
}

// Turns the final matchOutcome into the result RunStoryMode acts on. The picture goes up before
// the match record is finished, and g_match is left as it is for the review that follows.
StoryMatchResult ShowStoryResult(const StoryOpponent& opponent) {
    StopSound(*opponent.music);
    ScreenShown();
    StoryMatchResult result = StoryMatchLost;
    for (const StoryResult& r : kStoryResults) {
        if (r.outcome != g_match.matchOutcome) continue;
        PlayMusicFile(r.music, PlayInBackground);
        result = r.result;
    }
    DrawStoryResult();
    // The history's write (a full sync, and a wait while another copy holds
    // the file) comes once the result is on show.
    FinishRecordedMatch(g_match.matchOutcome);
    return result;
}

// Shows a scene whose first page stays up while an image set loads.
ScreenResult PlaySceneLoadingOnFirstPage(const Scene& scene, int set, int music) {
    // Page 0 is shown here by hand, so a scene needs at least one page. Its pictures must not come
    // from the set being loaded, which is read only after the page is up.
    ShowScenePage(scene.pages[0]);
    LoadOpponentImageSet(set);
    if (scene.count > 1) PrepareScenePage(scene.pages[1]);
    // The callers return at once on ScreenBackedOut without touching the music, so it has to be
    // stopped here.
    if (WaitClickOrEscape() == ScreenBackedOut) {
        StopSound(music);
        return ScreenBackedOut;
    }
    // The rest is played as a shorter scene over the same pages: the three-page Round1Intro goes
    // on as two pages, starting at its second.
    return PlayScene(Scene{scene.pages + 1, scene.count - 1}, music);
}

ScreenResult PlayIntro(const StoryOpponent& o) {
    if (o.setBeforeIntro) LoadOpponentImageSet(o.setBeforeIntro);
    if (o.setOnFirstPage) return PlaySceneLoadingOnFirstPage(*o.intro, o.setOnFirstPage, g_assets.sceneMusic);
    return PlayScene(*o.intro, g_assets.sceneMusic);
}

}  // namespace

// clang-format off
const StoryOpponent kStoryOpponents[] = {
    {.opponentIndex = 1, .name = "Pelli", .difficulty = DifficultyNormal, .music = &g_assets.battle30,
     .portrait = {&g_assets.pelliSmall, 100, 0}, .images = kPelliSet, .imageCount = std::size(kPelliSet),
     .commandThreshold = 2, .command = &FreezeCommand,
     .intro = &SceneRound1Intro, .wonScene = &SceneRound1Won, .tauntScene = &SceneRound1Taunt,
     .retryHint = N_("一回戦（vs Pelli）から始めます"), .setBeforeIntro = 0, .setOnFirstPage = 1, .setOnWinResult = 2},
    {.opponentIndex = 2, .name = "Velka", .difficulty = DifficultyNormal, .music = &g_assets.battle37,
     .portrait = {&g_assets.velkaSmall, 120, 0}, .images = kVelkaSet, .imageCount = std::size(kVelkaSet),
     .commandThreshold = 3, .command = &HighDigitsCommand,
     .intro = &SceneRound2Intro, .wonScene = &SceneRound2Won, .tauntScene = &SceneRound2Taunt,
     .retryHint = N_("二回戦（vs Velka）から始めます"), .setBeforeIntro = 0, .setOnFirstPage = 0, .setOnWinResult = 0},
    {.opponentIndex = 3, .name = "Tomine", .difficulty = DifficultyHard, .music = &g_assets.battle36,
     .portrait = {&g_assets.tomineSmall, 100, 0}, .images = kTomineSet, .imageCount = std::size(kTomineSet),
     .commandThreshold = 0, .command = &ExtraCallCommand,
     .intro = &SceneFinalIntro, .wonScene = &SceneFinalWon, .tauntScene = &SceneFinalTaunt,
     .retryHint = N_("決勝戦（vs Tomine）から始めます"), .setBeforeIntro = 3, .setOnFirstPage = 0, .setOnWinResult = 0},
    {.opponentIndex = 4, .name = "Wenna", .difficulty = DifficultyExtra, .music = &g_assets.boss08,
     .portrait = {&g_assets.wennaSmall, 50, 0}, .images = kWennaSet, .imageCount = std::size(kWennaSet),
     .commandThreshold = 2, .command = &DeadlineCommand,
     .intro = &SceneExtraIntro, .wonScene = &SceneExtraWon, .tauntScene = &SceneExtraTaunt,
     .retryHint = N_("初代チャンピオン戦（vs Wenna）から始めます"), .setBeforeIntro = 4, .setOnFirstPage = 0,
     .setOnWinResult = 0},
};
// clang-format on
const int StoryOpponentCount = std::size(kStoryOpponents);

// One slot more than there are rows, so that an opponentIndex is used directly as the subscript:
// four opponents give slots 0 to 4.
int g_opponentAssetsLoaded[std::size(kStoryOpponents) + 1];

const StoryOpponent* StoryOpponentOf(int opponentIndex) {
    for (const StoryOpponent& o : kStoryOpponents)
        if (o.opponentIndex == opponentIndex) return &o;
    return nullptr;
}

void ForgetOpponentImageSets() {
    // Clears only the flags; no picture is released here. The next LoadOpponentImageSet of a set
    // then reads its files again.
    for (int& loaded : g_opponentAssetsLoaded) loaded = 0;
}

void LoadOpponentImageSet(int set) {
    const StoryOpponent* o = StoryOpponentOf(set);
    // The lookup comes first and so guards the subscript. It also makes set 0 do nothing, which
    // RunStoryMode relies on when it passes a setOnWinResult of 0.
    if (!o || g_opponentAssetsLoaded[set]) return;
    // Read now, each decoded as the scenes and the match come to draw it
    // (or ahead of a page, see PlayScene).
    SetAsyncLoading(0);
    // Deferred decoding is switched on for these pictures alone and off again below, so later
    // loads are not affected.
    SetDeferredDecoding(1);
    for (int i = 0; i < o->imageCount; ++i) LoadPictureInto(o->images[i].handle, o->images[i].path);
    SetDeferredDecoding(0);
    g_opponentAssetsLoaded[set] = 1;
}

// Sets up g_match, has the player choose a secret, then runs whole turns until matchOutcome leaves
// OutcomeRunning. Leaving gives StoryMatchQuit without a result screen; otherwise ShowStoryResult
// finishes the match.
StoryMatchResult RunStoryMatch(const StoryOpponent& o) {
    MatchState& m = g_match;
    StopSound(g_assets.sceneMusic);
    m.padTop = StoryPadTop;
    DrawImage(0, 0, g_assets.table, 0);
    DrawImage(o.portrait.x, o.portrait.y, *o.portrait.image, 1);
    FlipScreen();
    // The match's own fields are set after ResetMatch so that it cannot overwrite them, and the
    // difficulty is in place before the CPU's secret is chosen.
    ResetMatch();
    m.specialCommandEnabled = 1;
    // 0 means no deadline. DrawStoryResult tests for a value above 0, so one left from an earlier
    // match must not survive.
    m.maskDeadlineTurn = 0;
    m.difficulty = o.difficulty;
    ChooseCpuSecret();

    PlaySoundHandle(g_assets.menuMusic, PlayLooped, 1);
    // Leaving here needs no FinishRecordedMatch, since the record is begun only once the secret is
    // entered.
    if (EnterPlayerSecret(LayoutStory) == ScreenMatchLeft) {
        StopSound(g_assets.menuMusic);
        return StoryMatchQuit;
    }
    StopSound(g_assets.menuMusic);
    m.bills = StoryStartBills;
    m.opponentIndex = o.opponentIndex;
    // From here on each return must finish the record: as abandoned when the player leaves, or
    // through ShowStoryResult.
    BeginRecordedMatch(RecordModeStory, o.opponentIndex, nullptr);
    PlaySoundHandle(*o.music, PlayLooped, 1);

    while (m.matchOutcome == OutcomeRunning) {
        EndIfWindowClosed();
        m.commandKind = ReadPlayerTurn(LayoutStory);
        m.turnCount += 1;
        if (m.commandKind == ScreenMatchLeft) {
            StopSound(*o.music);
            FinishRecordedMatch(RecordAbandoned);
            return StoryMatchQuit;
        }
        // A win does not break out of the loop: the rest of the turn still runs, including both
        // hooks and the choice of the CPU's call, which is then not resolved.
        if (ResolvePlayerCommand(LayoutStory) == 1) m.matchOutcome = OutcomePlayerWon;
        NoteItemAnswer();
        EndIfWindowClosed();
        if (OpponentCommandFires(o)) FireOpponentCommand(o);
        if (o.command->beforeCpuTurn) o.command->beforeCpuTurn();
        ChooseCpuCall();
        // The hook before the CPU's turn may already have given the match to the CPU, as the extra
        // match's deadline does, so both outcomes are tested.
        if (m.matchOutcome != OutcomePlayerWon && m.matchOutcome != OutcomeCpuWon) {
            EndIfWindowClosed();
            if (ResolveCpuCall(LayoutStory) == 1) {
                m.matchOutcome = OutcomeCpuWon;
            } else if (m.turnCount > StoryTurnLimit) {
                // Reached only when the CPU's call did not win, so a winning call in the last turn
                // beats the limit. The test is strict: a turnCount of 18 plays on, 19 is a draw.
                m.matchOutcome = OutcomeDraw;
            }
        }
        if (o.command->atTurnEnd) o.command->atTurnEnd();
    }
    return ShowStoryResult(o);
}

// Plays intro, match and closing scene for each opponent from the chosen start. A result other
// than a win ends the run after the taunt; winning the last match leads to the ending, the
// unlocked bonus and the credits.
ScreenResult RunStoryMode() {
    const int sceneMusic = g_assets.sceneMusic;
    // After a lost match the player may start again from its intro.
    int startMatch = 0;  // 0: the opening; else that match's intro, by opponentIndex
    if (g_storyProgress.lostMatch != 0) {
        WaitButtonRelease();
        startMatch = ChooseStoryStart(g_storyProgress.lostMatch);
        if (startMatch == ScreenBackedOut) return ScreenBackedOut;
    }
    PlaySoundHandle(sceneMusic, PlayLooped, 1);
    WaitButtonRelease();
    if (startMatch == 0 && PlayScene(SceneOpening, sceneMusic) == ScreenBackedOut) return ScreenBackedOut;

    // Relies on the rows standing in opponentIndex order without gaps: a start at match 3 begins
    // at row 2, Tomine.
    for (int i = startMatch == 0 ? 0 : startMatch - 1; i < StoryOpponentCount; ++i) {
        const StoryOpponent& o = kStoryOpponents[i];
        // A run started at this match has not loaded the set an earlier win would have.
        if (i + 1 == startMatch && !o.setOnFirstPage) LoadOpponentImageSet(o.opponentIndex);
        if (PlayIntro(o) == ScreenBackedOut) return ScreenBackedOut;
        StoryMatchResult result = RunStoryMatch(o);
        if (result == StoryMatchQuit) return ScreenBackedOut;
        if (result == StoryMatchWon) LoadOpponentImageSet(o.setOnWinResult);
        // A draw is remembered like a loss. This is done before the review and the taunt, so
        // backing out of the taunt keeps the progress.
        if (result != StoryMatchWon) RememberLostMatch(o.opponentIndex);
        // Escape on a result screen counts as a click.
        while (OfferReview(g_match.matchOutcome)) DrawStoryResult();
        PlaySoundHandle(sceneMusic, PlayLooped, 1);
        if (result != StoryMatchWon) {
            if (PlayScene(*o.tauntScene, sceneMusic) == ScreenBackedOut) return ScreenBackedOut;
            StopSound(sceneMusic);
            return ScreenDone;
        }
        if (PlayScene(*o.wonScene, sceneMusic) == ScreenBackedOut) return ScreenBackedOut;
    }

    StopSound(sceneMusic);
    PlaySoundHandle(g_assets.endingMusic, PlayLooped, 1);
    if (PlayScene(SceneEnding, g_assets.endingMusic) == ScreenBackedOut) return ScreenBackedOut;
    StopSound(g_assets.endingMusic);
    // Reached only when the ending was played through. Backing out of it returns above, with the
    // remembered match kept and the bonus not yet unlocked.
    ForgetStoryProgress();
    g_save.bonusUnlocked = 1;
    // Written before the credits, so the unlocked bonus does not depend on how they end.
    WriteSaveFile();
    RunCreditsRoll();
    return ScreenDone;
}
