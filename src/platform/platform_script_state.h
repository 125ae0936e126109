// State shared by the scripted platform's files (platform_script*.cpp).
// Nothing outside src/platform includes this file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_rules.h"
#include "platform/script_platform.h"

namespace script_impl {

enum class HandleKind { Image, Sound, Font };

struct HandleRecord {
    HandleKind kind;
    std::string path;       // "" for fonts
    bool fileOk;            // false: the file was missing or empty
    long long readyPoll;    // IsLoading gives 1 while the poll count is below it
    bool deferred = false;  // loaded while SetDeferredDecoding was on
};

struct ScheduledAction {
    bool byPoll;  // true: `when` is a poll number, else a time in ms
    long long when;
    std::function<void()> action;
    bool done;
};

const int FirstHandle = 1000;

const unsigned DefaultSeed = 5489u;

const long long WaitPollCap = 10000000;

const long long TotalPollCap = 50000000;

const size_t DrawLogCap = 3000000;

const size_t PictureDrawsKept = 400;

const int FineWaitPolls = 16;  // polls of 1 ms at the start of every wait

const int CoarseStepMs = 16;  // then steps of this many ms

struct ScriptState {
    // Clock and polls.
    long long nowMs = 0;
    long long polls = 0;
    int pollCostMs = 1;
    long long timeSeconds = 1000000;

    // Window and settings.
    bool started = false;
    bool startFails = false;
    bool ended = false;
    long long usesAfterEnd = 0;
    bool closed = false;
    int windowed = 0;
    std::string title;
    int logOutput = 1;
    int cursorVisible = 0;
    bool fullscreen = false;
    bool muted = false;
    void (*choiceListener)() = nullptr;
    std::string icon;
    std::string clipboard;
    std::string messageBox;

    // Input.
    int mouseX = 0, mouseY = 0;
    int buttons = 0;
    std::map<int, int> keys;
    KeptPresses presses;
    GamepadFocus pad;

    // Drawing state: the back screen's picture, the one last flipped, and
    // the sizes of the pictures drawn (read from their files once).
    int blend = 255;
    script::Picture back;
    script::Picture shown;
    std::map<std::string, std::pair<int, int>> imageSizes;

    // Loading.
    bool async = false;
    bool deferDecoding = false;
    std::vector<std::string> prepared;
    int loadPolls = 3;
    int soundLengthMs = 300;
    std::vector<HandleRecord> handles;

    // Scheduling.
    std::vector<ScheduledAction> actions;
    std::function<void()> onPoll;
    bool inHooks = false;

    // Logs.
    std::vector<script::DrawRecord> draws;
    std::vector<script::SoundRecord> sounds;
};

extern ScriptState g_script;

// ---- platform_script.cpp ----------------------------------------------------
// One poll: the clock moves on by stepMs, then due actions and the callback run.
void Poll(int stepMs);
// Waits ms of virtual time in polls, ending early once the window is closed.
void WaitVirtual(long long ms, const char* what);

// ---- platform_script_media.cpp ----------------------------------------------
HandleRecord* FindHandle(int handle);
// 1 loading, 0 ready, -1 invalid, for a handle that exists.
int LoadState(const HandleRecord& h);

}  // namespace script_impl
