// The scripted platform: platform.h without SDL, for the tests and the
// headless simulator. Nothing is shown or heard; every call is recorded and
// time is a virtual clock that only polls advance (see tests/script_platform.h).
//
// Behaviour worth knowing when writing a test:
// - A poll advances the clock, counts itself, then runs the scheduled actions
//   that are due (in the order they were given; an action scheduled by an
//   action runs in the same poll if it is already due) and then the poll
//   callback. PumpMessages is one poll of SetPollCostMs ms.
// - WaitMs(n), PlayAndWait and WaitAnyInput are made of polls: 1 ms each for
//   their first 16 polls, then 16 ms each, so actions land within 16 ms of
//   their time in long waits. All of them end as soon as the window is closed
//   (WaitMs on a closed window returns at once; WaitMs(0) is one poll of 0 ms).
// - Handles count up from 1000, one sequence for images, sounds and fonts.
//   A load with async loading off checks the file at once: missing or empty
//   gives -1. With async loading on a handle is always returned; it answers
//   IsLoading 1 for the SetLoadPolls polls that follow its request, then 0, or
//   -1 if the file was missing or empty. Drawing, playing or stopping a handle
//   that is not a ready handle of the right kind does nothing and logs
//   nothing; that includes DrawTextWithFont with a font that is not ready.
//   Fonts have no file: NameOf gives "" for them.
// - GetImageSize reads the size from a PNG or JPEG header; for another format
//   it gives 0 with width and height 0.
// - A Blend record's `blend` and CurrentBlend() are the opacity in force after
//   the call: 255 with BlendNone, the value clamped to 0..255 with BlendAlpha.
// - EndPlatform is recorded and closes the window.
// - Runaway guards: one wait of more than 10 million polls, more than 50
//   million polls since Reset, or more than 3 million draw records throw
//   std::runtime_error with a message saying which, so a test that would hang
//   (or fill memory) fails instead.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "script_platform.h"

namespace {

enum class HandleKind { Image, Sound, Font };

struct HandleRecord {
    HandleKind kind;
    std::string path;      // "" for fonts
    bool fileOk;           // false: the file was missing or empty
    long long readyPoll;   // IsLoading gives 1 while the poll count is below it
    bool deferred = false; // loaded while SetDeferredDecoding was on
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
const int FineWaitPolls = 16;  // polls of 1 ms at the start of every wait
const int CoarseStepMs = 16;   // then steps of this many ms

struct ScriptState {
    // Clock and polls.
    long long nowMs = 0;
    long long polls = 0;
    int pollCostMs = 1;
    long long timeSeconds = 1000000;
    std::mt19937 random{DefaultSeed};

    // Window and settings.
    bool started = false;
    bool startFails = false;
    bool ended = false;
    long long usesAfterEnd = 0;
    bool closed = false;
    int windowed = 0;
    std::string title;
    int logOutput = 1;
    int midiMode = 0;
    int cursorVisible = 0;
    bool fullscreen = false;
    bool muted = false;
    void (*choiceListener)() = nullptr;
    std::string icon;

    // Input.
    int mouseX = 0, mouseY = 0;
    int buttons = 0;
    std::map<int, int> keys;
    // Presses kept until taken or dropped (key, number), oldest first; the
    // latest press of each key and whether it was taken (spent).
    std::vector<std::pair<int, long long>> kept;
    long long pressCount = 0;
    std::map<int, long long> latestPress;
    std::map<int, bool> spent;

    // Drawing state.
    int target = FrontScreen;
    int blend = 255;

    // Loading.
    bool async = false;
    bool deferDecoding = false;
    std::vector<std::string> prepared;
    std::vector<std::string> released;  // paths handed to ReleaseImages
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

ScriptState g_script;

HandleRecord* FindHandle(int handle) {
    long long index = (long long)handle - FirstHandle;
    if (index < 0 || index >= (long long)g_script.handles.size()) return nullptr;
    return &g_script.handles[(size_t)index];
}

// 1 loading, 0 ready, -1 invalid, for a handle that exists.
int LoadState(const HandleRecord& h) {
    if (g_script.polls < h.readyPoll) return 1;
    return h.fileOk ? 0 : -1;
}

// The handle's record when it is ready and of the given kind, else null.
HandleRecord* ReadyHandle(int handle, HandleKind kind) {
    HandleRecord* h = FindHandle(handle);
    if (h && g_script.ended) ++g_script.usesAfterEnd;  // released by EndPlatform
    if (!h || h->kind != kind || LoadState(*h) != 0) return nullptr;
    return h;
}

bool FileUsable(const char* path) {
    if (!path || !*path) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bool nonEmpty = std::fgetc(f) != EOF;
    std::fclose(f);
    return nonEmpty;
}

int NewHandle(HandleKind kind, const char* path, bool fileOk) {
    HandleRecord h;
    h.kind = kind;
    h.path = path ? path : "";
    h.fileOk = fileOk;
    h.readyPoll = g_script.async ? g_script.polls + g_script.loadPolls : 0;
    g_script.handles.push_back(h);
    return FirstHandle + (int)g_script.handles.size() - 1;
}

int LoadFile(HandleKind kind, const char* path) {
    bool ok = FileUsable(path);
    if (!ok && !g_script.async) return -1;
    return NewHandle(kind, path, ok);
}

void RunDueActions() {
    // Index loop: actions may schedule more actions (the vector may grow).
    for (size_t i = 0; i < g_script.actions.size(); ++i) {
        ScheduledAction& a = g_script.actions[i];
        if (a.done) continue;
        long long now = a.byPoll ? g_script.polls : g_script.nowMs;
        if (now < a.when) continue;
        a.done = true;
        std::function<void()> action = std::move(a.action);
        action();
    }
    size_t kept = 0;
    for (size_t i = 0; i < g_script.actions.size(); ++i) {
        if (g_script.actions[i].done) continue;
        if (kept != i) g_script.actions[kept] = std::move(g_script.actions[i]);
        ++kept;
    }
    g_script.actions.resize(kept);
}

struct HookGuard {
    HookGuard() { g_script.inHooks = true; }
    ~HookGuard() { g_script.inHooks = false; }
};

// One poll: the clock moves on by stepMs, then due actions and the callback run.
void Poll(int stepMs) {
    if (stepMs > 0) g_script.nowMs += stepMs;
    ++g_script.polls;
    if (g_script.polls > TotalPollCap)
        throw std::runtime_error(
            "script platform: more than 50 million polls since Reset; the code "
            "under test is probably waiting for input that never comes");
    if (g_script.inHooks) return;  // a poll made by an action or the callback
    HookGuard guard;
    if (!g_script.actions.empty()) RunDueActions();
    if (g_script.onPoll) {
        std::function<void()> callback = g_script.onPoll;  // it may replace itself
        callback();
    }
}

// The polls of a wait: 1 ms for the first ones, then coarser steps.
struct WaitPacer {
    long long count = 0;
    const char* what;
};

void WaitPoll(WaitPacer& pacer, long long remainingMs) {
    if (++pacer.count > WaitPollCap)
        throw std::runtime_error(std::string("script platform: ") + pacer.what +
                                 " went on for more than 10 million polls");
    long long step = pacer.count <= FineWaitPolls ? 1 : CoarseStepMs;
    if (remainingMs >= 0 && step > remainingMs) step = remainingMs;
    Poll((int)step);
}

// Waits ms of virtual time in polls, ending early once the window is closed.
void WaitVirtual(long long ms, const char* what) {
    WaitPacer pacer{0, what};
    long long start = g_script.nowMs;
    while (!g_script.closed && g_script.nowMs - start < ms)
        WaitPoll(pacer, ms - (g_script.nowMs - start));
}

bool AnythingHeld() {
    if (g_script.buttons != 0) return true;
    for (const auto& k : g_script.keys)
        if (k.second) return true;
    return false;
}

script::DrawRecord NewDraw(script::Op op) {
    if (g_script.draws.size() >= DrawLogCap)
        throw std::runtime_error(
            "script platform: more than 3 million draw records; the code under "
            "test is probably looping without end (call script::ClearLogs in "
            "long runs)");
    script::DrawRecord r;
    r.op = op;
    r.timeMs = g_script.nowMs;
    r.poll = g_script.polls;
    r.target = g_script.target;
    r.x = 0;
    r.y = 0;
    r.transparent = 0;
    r.blend = g_script.blend;
    r.colour = 0;
    r.font = -1;
    return r;
}

void LogText(int x, int y, const char* text, Colour colour, int font) {
    script::DrawRecord r = NewDraw(script::Op::Text);
    r.name = text ? text : "";
    r.x = x;
    r.y = y;
    r.colour = colour;
    r.font = font;
    g_script.draws.push_back(std::move(r));
}

void LogSound(script::SoundOp op, const std::string& name, int mode, int fromStart) {
    script::SoundRecord r;
    r.op = op;
    r.timeMs = g_script.nowMs;
    r.name = name;
    r.mode = mode;
    r.fromStart = fromStart;
    g_script.sounds.push_back(std::move(r));
}

unsigned ReadBigEndian(const unsigned char* p, int bytes) {
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Width and height from a PNG or JPEG header; false for anything else.
bool ReadImageHeaderSize(const std::string& path, int* width, int* height) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char b[24];
    bool found = false;
    size_t n = std::fread(b, 1, sizeof b, f);
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n == 24 && std::equal(png, png + 8, b)) {
        *width = (int)ReadBigEndian(b + 16, 4);
        *height = (int)ReadBigEndian(b + 20, 4);
        found = true;
    } else if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // JPEG: walk the segments up to the first start-of-frame marker.
        long pos = 2;
        while (!found && std::fseek(f, pos, SEEK_SET) == 0) {
            unsigned char m[9];
            if (std::fread(m, 1, 4, f) != 4 || m[0] != 0xFF) break;
            int marker = m[1];
            if (marker == 0xFF) { pos += 1; continue; }  // fill byte
            unsigned length = ReadBigEndian(m + 2, 2);
            bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                         marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (std::fread(m + 4, 1, 5, f) != 5) break;
                *height = (int)ReadBigEndian(m + 5, 2);
                *width = (int)ReadBigEndian(m + 7, 2);
                found = true;
            }
            if (length < 2) break;
            pos += 2 + (long)length;
        }
    }
    std::fclose(f);
    return found;
}

}  // namespace

// ---- platform.h -------------------------------------------------------------

void SetWindowedMode(int windowed) {
    g_script.windowed = windowed;
    g_script.fullscreen = windowed == 0;
}

int StartPlatform() {
    if (g_script.startFails) return -1;
    g_script.started = true;
    return 0;
}

void EndPlatform() {
    g_script.ended = true;
    g_script.closed = true;
}

void SetWindowTitle(const char* utf8Title) { g_script.title = utf8Title ? utf8Title : ""; }
void SetLogOutput(int on) { g_script.logOutput = on; }
void SetMidiPlaybackMode(int mode) { g_script.midiMode = mode; }
void SetCursorVisible(int visible) { g_script.cursorVisible = visible; }

void ExitProgram(int status) { throw script::ExitCalled{status}; }

void SetDrawTarget(int screen) {
    g_script.target = screen;
    script::DrawRecord r = NewDraw(script::Op::Target);
    r.x = screen;
    g_script.draws.push_back(std::move(r));
}

int GetDrawTarget() { return g_script.target; }

void SelectShownScreen() {
    g_script.target = FrontScreen;
    script::DrawRecord r = NewDraw(script::Op::Target);
    r.x = FrontScreen;
    r.name = script::ShownScreenMark;
    g_script.draws.push_back(std::move(r));
}

void FlipScreen() { g_script.draws.push_back(NewDraw(script::Op::Flip)); }

void ClearScreen() { g_script.draws.push_back(NewDraw(script::Op::Clear)); }

Colour MakeColor(int r, int g, int b) {
    auto clamp = [](int v) { return (Colour)(v < 0 ? 0 : v > 255 ? 255 : v); };
    return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

void DrawImage(int x, int y, int image, int transparent) {
    HandleRecord* h = ReadyHandle(image, HandleKind::Image);
    if (!h) return;
    script::DrawRecord r = NewDraw(script::Op::Image);
    r.name = h->path;
    r.x = x;
    r.y = y;
    r.transparent = transparent ? 1 : 0;
    g_script.draws.push_back(std::move(r));
}

void SetBlendMode(int mode, int value) {
    if (mode == BlendAlpha)
        g_script.blend = value < 0 ? 0 : value > 255 ? 255 : value;
    else
        g_script.blend = 255;
    script::DrawRecord r = NewDraw(script::Op::Blend);
    r.x = mode;
    g_script.draws.push_back(std::move(r));
}

void DrawTextAt(int x, int y, const char* text, Colour colour, int /*edge*/) {
    LogText(x, y, text, colour, -1);
}

void DrawTextFormatAt(int x, int y, Colour colour, const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    if (n < 0) text[0] = '\0';
    LogText(x, y, text, colour, -1);
}

int MakeFont(int /*size*/, int /*thickness*/) {
    return NewHandle(HandleKind::Font, "", true);
}

void DrawTextWithFont(int x, int y, const char* text, Colour colour, int font, int /*edge*/) {
    if (!ReadyHandle(font, HandleKind::Font)) return;
    LogText(x, y, text, colour, font);
}

void SetAsyncLoading(int on) { g_script.async = on != 0; }

void SetDeferredDecoding(int on) { g_script.deferDecoding = on != 0; }

void PrepareImages(const int* images, int count) {
    for (int i = 0; images && i < count; ++i) {
        HandleRecord* h = FindHandle(images[i]);
        if (h && h->kind == HandleKind::Image) g_script.prepared.push_back(h->path);
    }
}

void ReleaseImages(const int* images, int count) {
    // Pictures here are never decoded: only what was let go is noted.
    for (int i = 0; images && i < count; ++i) {
        HandleRecord* h = FindHandle(images[i]);
        if (h && h->kind == HandleKind::Image) g_script.released.push_back(h->path);
    }
}

void PrepareMusicFile(const char* path) {
    if (path) g_script.prepared.push_back(path);
}

int IsLoading(int handle) {
    HandleRecord* h = FindHandle(handle);
    return h ? LoadState(*h) : -1;
}

int LoadImageFile(const char* path) {
    int handle = LoadFile(HandleKind::Image, path);
    if (HandleRecord* h = FindHandle(handle)) h->deferred = g_script.async && g_script.deferDecoding;
    return handle;
}

int LoadSoundFile(const char* path) { return LoadFile(HandleKind::Sound, path); }

int GetImageSize(int image, int* width, int* height) {
    int w = 0, h = 0;
    HandleRecord* record = ReadyHandle(image, HandleKind::Image);
    if (record) ReadImageHeaderSize(record->path, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
    return record ? 0 : -1;
}

void PlaySoundHandle(int sound, int mode, int fromStart) {
    HandleRecord* h = ReadyHandle(sound, HandleKind::Sound);
    if (!h) return;
    LogSound(script::SoundOp::Play, h->path, mode, fromStart);
    if (mode == PlayAndWait) WaitVirtual(g_script.soundLengthMs, "PlayAndWait");
}

void StopSound(int sound) {
    HandleRecord* h = ReadyHandle(sound, HandleKind::Sound);
    if (!h) return;
    LogSound(script::SoundOp::Stop, h->path, 0, 0);
}

void PlayMusicFile(const char* path, int mode) {
    LogSound(script::SoundOp::Music, path ? path : "", mode, 1);
}

int PumpMessages() {
    Poll(g_script.pollCostMs);
    return g_script.closed ? -1 : 0;
}

int GetMouseButtons() {
    int buttons = g_script.buttons;
    if (g_script.spent[KeyLeftButton]) buttons &= ~MouseLeft;
    return buttons;
}

void GetMousePosition(int* x, int* y) {
    if (x) *x = g_script.mouseX;
    if (y) *y = g_script.mouseY;
}

int IsKeyDown(int key) {
    auto it = g_script.keys.find(key);
    return it != g_script.keys.end() && it->second && !g_script.spent[key] ? 1 : 0;
}

static bool AmongKeys(int key, const int* keys, int count) {
    if (!keys) return true;
    return std::find(keys, keys + count, key) != keys + count;
}

int TakePress(const int* keys, int count) {
    auto& kept = g_script.kept;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (!AmongKeys(kept[i].first, keys, count)) continue;
        auto taken = kept[i];
        kept.erase(kept.begin() + (long)i);
        if (g_script.latestPress[taken.first] == taken.second) g_script.spent[taken.first] = true;
        return taken.first;
    }
    return -1;
}

void DropPresses(const int* keys, int count) {
    auto& kept = g_script.kept;
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [keys, count](const std::pair<int, long long>& p) { return AmongKeys(p.first, keys, count); }),
               kept.end());
}

// A press as the window system reports it: kept until taken or dropped.
static void KeepPress(int key) {
    long long number = ++g_script.pressCount;
    g_script.kept.push_back({key, number});
    if (g_script.kept.size() > PressesKept) g_script.kept.erase(g_script.kept.begin());
    g_script.latestPress[key] = number;
    g_script.spent[key] = false;
}

void WaitMs(int ms) {
    if (g_script.closed) return;
    if (ms <= 0) {
        Poll(0);
        return;
    }
    WaitVirtual(ms, "WaitMs");
}

void WaitAnyInput() {
    WaitPacer pacer{0, "WaitAnyInput"};
    while (!g_script.closed && AnythingHeld()) WaitPoll(pacer, -1);
    while (!g_script.closed && !AnythingHeld()) WaitPoll(pacer, -1);
}

int RandomUpTo(int n) {
    if (n <= 0) return 0;
    return (int)(g_script.random() % ((unsigned)n + 1u));
}

long long CurrentTimeSeconds() { return g_script.timeSeconds; }

int IsFullscreen() { return g_script.fullscreen ? 1 : 0; }
void SetMuted(int muted) { g_script.muted = muted != 0; }
int IsMuted() { return g_script.muted ? 1 : 0; }
void SetChoiceListener(void (*listener)()) { g_script.choiceListener = listener; }
void SetWindowIcon(const char* pngPath) { g_script.icon = pngPath ? pngPath : ""; }

// ---- script controls --------------------------------------------------------

namespace script {

void Reset() {
    g_script = ScriptState{};
    g_script.random.seed(DefaultSeed);
}

long long NowMs() { return g_script.nowMs; }
long long PollCount() { return g_script.polls; }
void SetTimeSeconds(long long seconds) { g_script.timeSeconds = seconds; }
void SetPollCostMs(int ms) { g_script.pollCostMs = ms < 0 ? 0 : ms; }
void SeedRandom(unsigned seed) { g_script.random.seed(seed); }

void MoveMouse(int x, int y) {
    g_script.mouseX = x;
    g_script.mouseY = y;
}

void SetButtons(int bits) {
    bool wasDown = (g_script.buttons & MouseLeft) != 0, down = (bits & MouseLeft) != 0;
    if (down && !wasDown) KeepPress(KeyLeftButton);
    g_script.buttons = bits;
}
void SetKey(int key, int down) {
    int& held = g_script.keys[key];
    if (down && !held && key != KeyControl) KeepPress(key);
    held = down ? 1 : 0;
}
void TapKey(int key) { KeepPress(key); }
void TapButton() { KeepPress(KeyLeftButton); }
int HeldButtons() { return g_script.buttons; }
void CloseWindow() { g_script.closed = true; }
bool WindowClosed() { return g_script.closed; }

void AtMs(long long ms, std::function<void()> action) {
    g_script.actions.push_back(ScheduledAction{false, ms, std::move(action), false});
}

void AtPoll(long long poll, std::function<void()> action) {
    g_script.actions.push_back(ScheduledAction{true, poll, std::move(action), false});
}

void OnPoll(std::function<void()> callback) { g_script.onPoll = std::move(callback); }

void ClickAt(long long ms, int x, int y, int holdMs) {
    AtMs(ms, [x, y] {
        MoveMouse(x, y);
        SetButtons(g_script.buttons | MouseLeft);
    });
    AtMs(ms + holdMs, [] { SetButtons(g_script.buttons & ~MouseLeft); });
}

void SetLoadPolls(int polls) { g_script.loadPolls = polls < 0 ? 0 : polls; }
void SetSoundLengthMs(int ms) { g_script.soundLengthMs = ms < 0 ? 0 : ms; }
void SetStartFails(bool fails) { g_script.startFails = fails; }

const std::vector<DrawRecord>& Draws() { return g_script.draws; }
const std::vector<SoundRecord>& Sounds() { return g_script.sounds; }

void ClearLogs() {
    g_script.draws.clear();
    g_script.sounds.clear();
}

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const DrawRecord& r : g_script.draws)
        if (r.op == Op::Text) texts.push_back(r.name);
    return texts;
}

bool EndPlatformCalled() { return g_script.ended; }
long long HandleUsesAfterEnd() { return g_script.usesAfterEnd; }

void PressFullscreenKey() {
    g_script.fullscreen = !g_script.fullscreen;
    g_script.windowed = g_script.fullscreen ? 0 : 1;
    if (g_script.choiceListener) g_script.choiceListener();
}

void PressMuteKey() {
    g_script.muted = !g_script.muted;
    if (g_script.choiceListener) g_script.choiceListener();
}

std::string WindowIcon() { return g_script.icon; }

std::string NameOf(int handle) {
    HandleRecord* h = FindHandle(handle);
    return h ? h->path : std::string();
}

std::vector<std::string> Prepared() { return g_script.prepared; }
std::vector<std::string> Released() { return g_script.released; }

bool IsDeferred(int handle) {
    HandleRecord* h = FindHandle(handle);
    return h && h->deferred;
}

int CurrentBlend() { return g_script.blend; }
int CurrentTarget() { return g_script.target; }

}  // namespace script
