// Takes the tutorial's screenshots from the game's own match screens: a VS
// match on Easy played on the SDL platform by a small script of mouse moves
// and clicks, with the screen saved at six moments. tools/make-screenshots
// runs it and scales the pictures down for the tutorial's pages.
//
// The game's code reads the mouse and paces itself through platform.h. This
// tool sets the SDL platform's tool hooks (platform_sdl_probe.h) for those
// few calls: they feed the game the scripted mouse and take the screenshots
// around the platform's own work.
//
// Usage: keldrum-shots [--lang en] OUTDIR   (run in a folder holding media/ and loga.gfa)
//        keldrum-shots --credits OUTDIR  every 100th frame of the credits roll
// With --lang en the match is played in English, with the English pictures.
// Writes OUTDIR/shot2.png .. shot7.png or OUTDIR/credits-0000.png ..,
// at 640 x 480. The tutorial's pages are drawn by tools/scene-sheet.
#include <cstdio>
#include <string>

#include "app/assets.h"
#include "app/colours.h"
#include "app/data_paths.h"
#include "app/game.h"
#include "app/input.h"
#include "app/language.h"
#include "app/modes.h"
#include "app/save_file.h"
#include "extras/tutorial.h"
#include "match/match_state.h"
#include "match/screen_layout.h"
#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"

namespace {

// The CPU's number, chosen so the tutorial's captions hold: a call of 276
// scores 1EAT-0BITE, HIGH&LOW answers HIGH LOW HIGH and slash answers 6.
const int kCpuSecret[3] = {5, 0, 6};

enum Kind {
    Press,        // move to (x, y), wait `frames` flips, then click there
    ShotAfter,    // move to (x, y), wait `frames` flips, then save the screen
    ShotAtPause,  // save the screen at the next one-second pause of the match
};

struct Step {
    Kind kind;
    ScreenPoint at;  // where the mouse is
    int frames;
    const char* shot;  // file name for the shots
    bool (*holds)();   // what the shot must show, so the tutorial's caption is true
};

bool Anything() { return true; }
bool NothingCalledYet() { return g_match.turnCount == 0; }
bool Called276For1Eat0Bite() {
    const int* c = g_match.currentCall;
    Judgement j = JudgeCall(c, g_match.cpuSecret);
    return c[0] == 2 && c[1] == 7 && c[2] == 6 && j.eat == 1 && j.bite == 0;
}
bool HighLowHigh() { return g_match.hlLetters[0] == 'H' && g_match.hlLetters[1] == 'L' && g_match.hlLetters[2] == 'H'; }
bool Slash6() { return g_match.commandKind == CommandSlash && g_match.slashValue == 6; }

// The middle of a pad button, with the pad where VS mode puts it.
constexpr ScreenPoint Pad(int button) { return CentreOf(PadButtonRect(button, kPadTops[LayoutRow(LayoutVs)])); }

const Step kSteps[] = {
    {Press, CentreOf(DifficultyButtonRect(DifficultyEasy)), 5, nullptr, Anything},
    {ShotAfter, Pad(1), 12, "shot5.png", Anything},              // secret entry, hovering over 1
    {Press, Pad(1), 1, nullptr, Anything},                       // our number: 1
    {Press, Pad(3), 5, nullptr, Anything},                       //             3
    {Press, Pad(8), 5, nullptr, Anything},                       //             8
    {ShotAfter, {520, 420}, 12, "shot2.png", NothingCalledYet},  // the first turn
    {Press, Pad(2), 5, nullptr, Anything},                       // call 2
    {Press, Pad(7), 5, nullptr, Anything},                       //      7
    {Press, Pad(6), 5, nullptr, Anything},                       //      6
    {ShotAtPause, {0, 0}, 0, "shot3.png", Called276For1Eat0Bite},
    {ShotAtPause, {0, 0}, 0, "shot4.png", Anything},  // the CPU's turn
    {Press, Pad(ButtonHighLow), 12, nullptr, Anything},
    {ShotAtPause, {0, 0}, 0, "shot6.png", HighLowHigh},
    {ShotAtPause, {0, 0}, 0, nullptr, Anything},  // the CPU's turn
    {Press, Pad(ButtonSlash), 12, nullptr, Anything},
    {ShotAtPause, {0, 0}, 0, "shot7.png", Slash6},  // and the coins left
};
const int kStepCount = sizeof kSteps / sizeof kSteps[0];

struct Script {
    std::string outDir;
    int step = 0;
    int flips = 0;          // flips since the current step began
    bool pressing = false;  // the button is down until the game has read it once
    bool pressRead = false;
    bool secretSet = false;
    int failures = 0;
    int creditFrames = -1;  // counting the roll's frames (--credits)
};
Script g_script;

const Step* Current() { return g_script.step < kStepCount ? &kSteps[g_script.step] : nullptr; }

void NextStep() {
    ++g_script.step;
    g_script.flips = 0;
}

void Save(const char* name) {
    const Step* s = g_script.step < kStepCount ? &kSteps[g_script.step] : nullptr;
    if (s && s->shot && std::string(s->shot) == name && !s->holds()) {
        std::fprintf(stderr, "keldrum-shots: %s does not show what its tutorial page says\n", name);
        ++g_script.failures;
    }
    std::string path = g_script.outDir + "/" + name;
    if (SdlSaveScreen(FrontScreen, path.c_str()) != 0) {
        std::fprintf(stderr, "keldrum-shots: cannot write %s\n", path.c_str());
        ++g_script.failures;
    } else {
        std::printf("keldrum-shots: %s\n", path.c_str());
    }
}

void Finish() {
    if (g_script.step < kStepCount) {
        std::fprintf(stderr, "keldrum-shots: the match ended at step %d of %d\n", g_script.step, kStepCount);
        ++g_script.failures;
    }
    ExitProgram(g_script.failures == 0 ? 0 : 1);
}

// A released press moves the script on.
void SettlePress() {
    if (g_script.pressing && g_script.pressRead) {
        g_script.pressing = false;
        g_script.pressRead = false;
        NextStep();
    }
}

void OnFrame() {
    SettlePress();
    const Step* s = Current();
    if (!s || g_script.pressing) return;
    ++g_script.flips;
    // The difficulty's last frame begins step 1; the CPU has drawn its number
    // by the next frame, the secret entry's first.
    if (!g_script.secretSet && g_script.step == 1 && g_script.flips == 2) {
        for (int i = 0; i < 3; ++i) g_match.cpuSecret[i] = kCpuSecret[i];
        g_script.secretSet = true;
    }
    if (g_script.flips < s->frames) return;
    if (s->kind == Press) {
        g_script.pressing = true;
    } else if (s->kind == ShotAfter) {
        Save(s->shot);
        NextStep();
    }
}

// The match screens hold their answers with a one-second pause, waited in
// slices of FastForwardSliceMs (WaitMsIfOpen). The screen is put aside at a
// pause's first slice and its shot kept once the pause has lasted exactly
// the second; what the shot must show is judged when it is put aside.
struct Pause {
    int waitedMs = 0;
    bool holds = true;
};
Pause g_pause;

std::string AsidePath() { return g_script.outDir + "/pause-shot.png"; }

void BeginPause() {
    const Step* s = Current();
    if (!s || s->kind != ShotAtPause || !s->shot) return;
    g_pause.holds = s->holds();
    SdlSaveScreen(FrontScreen, AsidePath().c_str());
}

void KeepPauseShot(const char* name) {
    if (!g_pause.holds) {
        std::fprintf(stderr, "keldrum-shots: %s does not show what its tutorial page says\n", name);
        ++g_script.failures;
    }
    std::string path = g_script.outDir + "/" + name;
    if (std::rename(AsidePath().c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "keldrum-shots: cannot write %s\n", path.c_str());
        ++g_script.failures;
    } else {
        std::printf("keldrum-shots: %s\n", path.c_str());
    }
}

void EndPause() {
    const bool second = g_pause.waitedMs == 1000;
    g_pause.waitedMs = 0;
    const Step* s = Current();
    if (!second || !s || s->kind != ShotAtPause) return;
    if (s->shot) KeepPauseShot(s->shot);
    NextStep();
    if (!Current()) Finish();
}

void BeforeWait(int ms) {
    if (ms != FastForwardSliceMs) {
        EndPause();
        return;
    }
    if (g_pause.waitedMs == 0) BeginPause();
    g_pause.waitedMs += ms;
}

void BeforePump() {
    EndPause();
    SettlePress();
}

void AfterFlip() {
    EndPause();
    if (g_script.creditFrames >= 0) {
        int frame = g_script.creditFrames++;
        if (frame % 100 == 0 || frame == 1520) {
            char name[32];
            std::snprintf(name, sizeof name, "credits-%04d.png", frame);
            Save(name);
        }
        return;
    }
    OnFrame();
}

// A fixed clock for the CPU's random numbers: the same calls on every run.
long long FixedClock() { return 1234567; }

int ScriptedButtons() {
    if (!g_script.pressing) return 0;
    g_script.pressRead = true;
    return MouseLeft;
}

// The number pad takes its clicks as kept presses.
int ScriptedPress(const int* keys, int count) {
    bool click = false;
    for (int i = 0; i < count; ++i) click = click || keys[i] == KeyLeftButton;
    if (click && g_script.pressing && !g_script.pressRead) {
        g_script.pressRead = true;
        return KeyLeftButton;
    }
    return -1;
}

void ScriptedPosition(int* x, int* y) {
    const Step* s = Current();
    int mx = 600, my = 470;
    if (s && s->kind != ShotAtPause) {
        mx = s->at.x;
        my = s->at.y;
    }
    if (x) *x = mx;
    if (y) *y = my;
}

void SetHooks() {
    SdlToolHooks hooks;
    hooks.beforePump = BeforePump;
    hooks.afterFlip = AfterFlip;
    hooks.beforeWait = BeforeWait;
    hooks.mouseButtons = ScriptedButtons;
    hooks.mousePosition = ScriptedPosition;
    hooks.takePress = ScriptedPress;
    hooks.clockSeconds = FixedClock;
    SdlSetToolHooks(hooks);
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc == 3 ? argv[1] : "";
    if (argc == 4 && std::string(argv[1]) == "--lang" && LanguageFromCode(argv[2]) == LanguageEnglish) {
        if (LoadTranslations(FindTranslations(CurrentPathInputs("").programDir)) != 0) {
            std::fprintf(stderr, "keldrum-shots: no English catalogue beside the program\n");
            return 1;
        }
        SetLanguage(LanguageEnglish);
        mode = "--lang";
    }
    const bool credits = mode == "--credits";
    if (argc != 2 && !credits && mode != "--lang") {
        std::fprintf(stderr, "usage: keldrum-shots [--credits | --lang en] OUTDIR\n");
        return 2;
    }
    g_script.outDir = argv[argc - 1];
    SetHooks();
    // The game's own start-up, then the batches as the menu and the first
    // choice load them.
    if (StartGame() == -1) {
        std::fprintf(stderr, "keldrum-shots: the platform did not start\n");
        return 1;
    }
    RunLoadingScreen(&g_startupBatch, -1);
    RequestMenuBatch();
    RunLoadingScreen(&g_menuBatch, -1);
    LoadMainBatch();
    if (credits) {
        g_script.creditFrames = 0;
        RunCreditsRoll();
        EndPlatform();
        return g_script.failures == 0 && g_script.creditFrames == 1521 ? 0 : 1;
    }
    g_save.bonusUnlocked = 0;
    g_save.hardHighScore = 0;
    RunVsMatch();
    Finish();
}
