// What both implementations of platform.h do alike (platform_rules.h).
#include "platform/platform_rules.h"

#include <algorithm>
#include <cstdlib>

// Holds the state rules for kept key presses and the gamepad's focus, plus colour, opacity and
// random-number arithmetic. A press enters the queue through KeepPress and leaves through
// TakeKeptPress or DropKeptPresses, and PressSpent tells whether a key's latest press was already
// acted on. Pad targets gather in `drawing` while a frame is drawn, become `shown` in
// ShowPadFrame, and are what StepPadDirection moves the focus over and PadPointer reports from.
// That state lives in structs the caller passes in; the generator here is the one mutable global.
std::mt19937 g_random;

namespace {

// Also the bounds check for `spent`: KeyLeftButton (30) lies past KeyCount (26), and the numbers
// between are refused.
bool KeptKey(int key) { return (key >= KeyEscape && key < KeyCount && key != KeyControl) || key == KeyLeftButton; }

// A null list matches every key, whatever `count` is.
bool AmongKeys(int key, const int* keys, int count)
{
    return !keys || std::find(keys, keys + count, key) != keys + count;
}

// By GamepadButton: the key each stands for, and the D-pad's directions.
struct PadButtonRole {
    int key;
    int direction;
};
// Indexed by button number, so the rows must stay in GamepadButton order. Key 0 lies below
// KeyEscape and so names no key.
const PadButtonRole kPadButtonRoles[GamepadButtonCount] = {
    {KeyLeftButton, GamepadGoNowhere},  // A: a click at the focus
    {KeyEscape, GamepadGoNowhere},      // B backs out
    {KeyL, GamepadGoNowhere},           // X: the title's language switch
    {KeyV, GamepadGoNowhere},           // Y: a result's review
    {KeyControl, GamepadGoNowhere},     // Back, held: the fast-forward
    {KeySpace, GamepadGoNowhere},       // Start: the pause
    {KeyPageUp, GamepadGoNowhere},
    {KeyPageDown, GamepadGoNowhere},
    {0, GamepadGoUp},
    {0, GamepadGoDown},
    {0, GamepadGoLeft},
    {0, GamepadGoRight},
};

// Doubled, so a rectangle's middle stays whole.
int MiddleX2(const GamepadRect& r) { return 2 * r.x + r.w; }
int MiddleY2(const GamepadRect& r) { return 2 * r.y + r.h; }

// Four times the true square, as both middles are doubled; comparisons come out the same.
long long SquaredDistance(const GamepadRect& a, const GamepadRect& b)
{
    const long long dx = MiddleX2(a) - MiddleX2(b), dy = MiddleY2(a) - MiddleY2(b);
    return dx * dx + dy * dy;
}

// The target nearest a rectangle, by their middles; -1 for none.
int NearestPadTarget(const std::vector<GamepadRect>& targets, const GamepadRect& to)
{
    int best = -1;
    for (size_t i = 0; i < targets.size(); ++i) {
        // Strictly less, so the earlier target wins a tie.
        if (best < 0 || SquaredDistance(targets[i], to) < SquaredDistance(targets[best], to))
            best = static_cast<int>(i);
    }
    return best;
}

// Keeps a channel within its 8 bits, so that MakeColor's shifts cannot spill one into the next.
Colour ClampByte(int v) { return static_cast<Colour>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

// ---- presses ----------------------------------------------------------------

void KeepPress(KeptPresses& presses, int key)
{
    // Counted before the filter, so keys that are not queued, such as Ctrl, raise it too.
    ++presses.count;
    if (!KeptKey(key)) return;
    presses.kept.push_back(key);
    if (presses.kept.size() > PressesKept) presses.kept.pop_front();
    // A new press makes the key live again after an earlier one was taken.
    presses.spent[key] = false;
}

int TakeKeptPress(KeptPresses& presses, const int* keys, int count)
{
    std::deque<int>& kept = presses.kept;
    auto taken = std::find_if(kept.begin(), kept.end(), [keys, count](int key) { return AmongKeys(key, keys, count); });
    if (taken == kept.end()) return -1;
    // Copied out first, as the erase invalidates the iterator. With L, V, L queued, taking L
    // leaves the second L and `spent` false; taking L again sets it true.
    const int key = *taken;
    kept.erase(taken);
    // Acted on: if it was the key's latest press, it never reads as down
    // again. Its later presses would still be kept, as a key's presses
    // leave oldest first (or all at once, when dropped).
    presses.spent[key] = std::find(kept.begin(), kept.end(), key) == kept.end();
    return key;
}

void DropKeptPresses(KeptPresses& presses, const int* keys, int count)
{
    // Leaves `spent` alone: dropping a press does not mark its key as acted on.
    std::erase_if(presses.kept, [keys, count](int key) { return AmongKeys(key, keys, count); });
}

bool PressSpent(const KeptPresses& presses, int key) { return KeptKey(key) && presses.spent[key]; }

// ---- the gamepad -------------------------------------------------------------

int PadButtonKey(int button) { return button >= 0 && button < GamepadButtonCount ? kPadButtonRoles[button].key : 0; }

int PadButtonDirection(int button)
{
    return button >= 0 && button < GamepadButtonCount ? kPadButtonRoles[button].direction : GamepadGoNowhere;
}

bool operator==(const GamepadRect& a, const GamepadRect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Gives the index of the best target in that direction, or -1. Offsets are in doubled units.
int NextPadTarget(const std::vector<GamepadRect>& targets, const GamepadRect& from, int direction)
{
    static const int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // by GamepadDirection
    if (direction < GamepadGoUp || direction > GamepadGoRight) return -1;
    const int sx = kSteps[direction][0], sy = kSteps[direction][1];
    int best = -1;
    long long bestScore = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const int dx = MiddleX2(targets[i]) - MiddleX2(from), dy = MiddleY2(targets[i]) - MiddleY2(from);
        const long long along = static_cast<long long>(dx) * sx + static_cast<long long>(dy) * sy;
        // Rules out targets behind or level with the start, and the focused rectangle itself.
        if (along <= 0) continue;
        const long long aside = std::abs(sx != 0 ? dy : dx);
        // Sideways distance costs double. Going right, a target 10 across and 20 down scores 20 +
        // 2 * 40 = 100, so one 40 straight across, scoring 80, beats it.
        const long long score = along + 2 * aside;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

void AddPadTargetTo(GamepadFocus& pad, const GamepadRect& target)
{
    if (pad.drawing.size() >= PadTargetsKept) return;
    if (std::find(pad.drawing.begin(), pad.drawing.end(), target) == pad.drawing.end()) pad.drawing.push_back(target);
}

void NotePadDraw(GamepadFocus& pad, bool coversAll)
{
    // Only the first draw after a flip can clear; a covering draw later in the frame must not lose
    // targets already gathered for it.
    if (!pad.drawnSinceShown && coversAll) pad.drawing.clear();
    pad.drawnSinceShown = true;
}

bool ShowPadFrame(GamepadFocus& pad)
{
    pad.shown.swap(pad.drawing);
    pad.drawing.clear();
    pad.drawnSinceShown = false;
    // The focus keeps its old place through a frame without targets, so the next frame with some
    // picks the nearest to it.
    if (pad.shown.empty()) return false;
    // Matched by rectangle, not index, as the order may differ between frames.
    if (pad.placed && std::find(pad.shown.begin(), pad.shown.end(), pad.focus) != pad.shown.end()) return false;
    // Else the target nearest where it was (at first, nearest the top left).
    const GamepadRect from = pad.placed ? pad.focus : GamepadRect{0, 0, 0, 0};
    pad.focus = pad.shown[NearestPadTarget(pad.shown, from)];
    pad.placed = true;
    return true;
}

bool StepPadDirection(GamepadFocus& pad, int direction, long long nowMs)
{
    if (direction == GamepadGoNowhere) {
        pad.direction = GamepadGoNowhere;
        return false;
    }
    // A new direction steps at once; a held one must pass the first delay and then the spacing
    // between steps.
    if (direction != pad.direction) {
        pad.direction = direction;
        pad.directionSince = nowMs;
    } else if (nowMs - pad.directionSince < PadRepeatAfterMs || nowMs - pad.movedAt < PadRepeatEveryMs) {
        return false;
    }
    // Noted even when no target lies that way, so a fruitless step also waits its turn.
    pad.movedAt = nowMs;
    pad.pointing = pad.lastWasPad = true;
    if (!pad.placed) return false;
    const int next = NextPadTarget(pad.shown, pad.focus, direction);
    if (next < 0) return false;
    pad.focus = pad.shown[next];
    return true;
}

void NotePadButton(GamepadFocus& pad, int button, bool down)
{
    if (button < 0 || button >= GamepadButtonCount) return;
    pad.held[button] = down;
    if (down) pad.pointing = pad.lastWasPad = true;
}

int HeldPadDirection(const GamepadFocus& pad)
{
    // With several directions held, the lowest button number wins: up, down, left, then right.
    for (int b = 0; b < GamepadButtonCount; ++b) {
        if (pad.held[b] && kPadButtonRoles[b].direction != GamepadGoNowhere) return kPadButtonRoles[b].direction;
    }
    return GamepadGoNowhere;
}

bool PadPointer(const GamepadFocus& pad, int* x, int* y)
{
    if (!pad.pointing) return false;
    const bool onTarget = pad.placed && !pad.shown.empty();
    // On a frame without targets -1 puts the pointer off the screen, so it hits nothing.
    if (x) *x = onTarget ? pad.focus.x + pad.focus.w / 2 : -1;
    if (y) *y = onTarget ? pad.focus.y + pad.focus.h / 2 : -1;
    return true;
}

bool PadHoldsKey(const GamepadFocus& pad, int key)
{
    for (int b = 0; b < GamepadButtonCount; ++b) {
        if (pad.held[b] && kPadButtonRoles[b].key == key) return true;
    }
    return false;
}

void NoteMouseUsed(GamepadFocus& pad) { pad.pointing = pad.lastWasPad = false; }

// `pointing` stays set, so typing does not take the pointer away from the focus.
void NoteKeysUsed(GamepadFocus& pad) { pad.lastWasPad = false; }

// ---- drawing ----------------------------------------------------------------

Colour MakeColor(int r, int g, int b) { return (ClampByte(r) << 16) | (ClampByte(g) << 8) | ClampByte(b); }

int BlendOpacity(int mode, int value) { return mode == BlendAlpha ? static_cast<int>(ClampByte(value)) : 255; }

// ---- randomness -------------------------------------------------------------

int RandomUpTo(int n)
{
    if (n <= 0) return 0;
    // Added as unsigned, so n = INT_MAX does not overflow.
    return static_cast<int>(g_random() % (static_cast<unsigned>(n) + 1u));
}
