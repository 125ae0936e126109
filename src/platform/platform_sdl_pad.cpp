// SDL implementation of platform.h: the gamepad, through SDL's
// game-controller API, so any pad it knows plays alike. Its buttons stand
// for keys and the focus for the mouse (platform_rules.h holds what both
// platforms share: the focus, its targets and the rule that moves it).
#include "platform/platform_sdl_pad.h"

#include <cstring>

#include "platform/platform_sdl_state.h"

namespace {

GamepadFocus g_pad;
std::vector<SDL_GameController*> g_controllers;

// The pad's buttons, with the names the test hook knows them by.
struct SdlPadButtonRow {
    SDL_GameControllerButton sdl;
    int button;
    const char* name;
};
const SdlPadButtonRow kSdlPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadA, "a"},
    {SDL_CONTROLLER_BUTTON_B, GamepadB, "b"},
    {SDL_CONTROLLER_BUTTON_X, GamepadX, "x"},
    {SDL_CONTROLLER_BUTTON_Y, GamepadY, "y"},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadBack, "back"},
    {SDL_CONTROLLER_BUTTON_START, GamepadStart, "start"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadLeftShoulder, "lb"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadRightShoulder, "rb"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadUp, "up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadDown, "down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadLeft, "left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadRight, "right"},
};

// A stick pushed less than this far (of 32767) points nowhere.
enum { StickDeadZone = 16000 };

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SdlClock::now().time_since_epoch()).count();
}

// What the pads still plugged in hold: a pad pulled out lets go of its buttons.
void ReadHeldButtons()
{
    for (const SdlPadButtonRow& row : kSdlPadButtons) {
        bool held = false;
        for (SDL_GameController* pad : g_controllers)
            held = held || SDL_GameControllerGetButton(pad, row.sdl) != 0;
        g_pad.held[row.button] = held;
    }
}

int StickDirection()
{
    for (SDL_GameController* pad : g_controllers) {
        const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        if (std::abs(x) < StickDeadZone && std::abs(y) < StickDeadZone) continue;
        if (std::abs(x) >= std::abs(y)) return x < 0 ? GamepadGoLeft : GamepadGoRight;
        return y < 0 ? GamepadGoUp : GamepadGoDown;
    }
    return GamepadGoNowhere;
}

void OpenPad(int index)
{
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    if (!pad) return;
    for (SDL_GameController* open : g_controllers) {
        if (open == pad) {  // told twice: SDL gives the same one, counted twice
            SDL_GameControllerClose(pad);
            return;
        }
    }
    g_controllers.push_back(pad);
}

void ClosePad(SDL_JoystickID id)
{
    for (size_t i = 0; i < g_controllers.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_controllers[i])) != id) continue;
        SDL_GameControllerClose(g_controllers[i]);
        g_controllers.erase(g_controllers.begin() + i);
        ReadHeldButtons();
        SdlStepPads();
        return;
    }
}

void PadButtonEvent(const SDL_ControllerButtonEvent& event, bool down)
{
    for (const SdlPadButtonRow& row : kSdlPadButtons) {
        if (row.sdl != event.button) continue;
        const bool pressed = down && !g_pad.held[row.button];
        NotePadButton(g_pad, row.button, down);
        // The D-pad moves as it goes down, however short the press; let go,
        // a press of it again moves again.
        const int direction = PadButtonDirection(row.button);
        if (direction != GamepadGoNowhere && (pressed || direction == g_pad.direction))
            StepPadDirection(g_pad, down ? direction : GamepadGoNowhere, NowMs());
        const int key = PadButtonKey(row.button);
        const int latch = key == KeyLeftButton ? SdlRowOfButton(SDL_BUTTON_LEFT) : SdlRowOfKey(key);
        if (pressed && latch >= 0 && kSdlInputRows[latch].latched) SdlPressLatch(latch);
        if (pressed && latch >= 0 && !kSdlInputRows[latch].latched) KeepPress(g_video.presses, key);
    }
    g_video.exposed = true;  // the ring shows from the first press on
}

}  // namespace

void SdlStartPads()
{
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SdlStartPadHook();
}

void SdlClosePads()
{
    SdlStopPadHook();
    for (SDL_GameController* pad : g_controllers)
        SDL_GameControllerClose(pad);
    g_controllers.clear();
    g_pad = GamepadFocus{};
}

bool SdlPadEvent(const SDL_Event& event, bool* input)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: OpenPad(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
        PadButtonEvent(event.cbutton, true);
        g_video.pressSeen = true;
        *input = true;
        break;
    case SDL_CONTROLLERBUTTONUP:
        PadButtonEvent(event.cbutton, false);
        *input = true;
        break;
    case SDL_CONTROLLERAXISMOTION: break;  // read at SdlStepPads
    default: return false;
    }
    return true;
}

void SdlStepPads()
{
    SdlApplyPadHook();
    if (g_controllers.empty() && g_pad.direction == GamepadGoNowhere) return;
    int direction = HeldPadDirection(g_pad);
    if (direction == GamepadGoNowhere) direction = StickDirection();
    if (StepPadDirection(g_pad, direction, NowMs())) g_video.exposed = true;
}

bool SdlPadHoldsKey(int key) { return PadHoldsKey(g_pad, key); }

SDL_GameControllerButton SdlPadButtonNamed(const char* name)
{
    for (const SdlPadButtonRow& row : kSdlPadButtons)
        if (std::strcmp(row.name, name) == 0) return row.sdl;
    return SDL_CONTROLLER_BUTTON_INVALID;
}

bool SdlPadHoldsAnything()
{
    for (bool held : g_pad.held)
        if (held) return true;
    return false;
}

bool SdlPadsPlugged() { return !g_controllers.empty(); }

bool SdlPadPointer(int* x, int* y) { return PadPointer(g_pad, x, y); }

void SdlMouseUsed()
{
    if (g_pad.pointing) g_video.exposed = true;  // the ring goes
    NoteMouseUsed(g_pad);
}

void SdlKeysUsed() { NoteKeysUsed(g_pad); }

void SdlPadDraw(bool coversAll) { NotePadDraw(g_pad, coversAll); }

void SdlPadFrameShown()
{
    if (ShowPadFrame(g_pad) && g_pad.pointing) g_video.exposed = true;
}

void AddPadTarget(int x, int y, int width, int height) { AddPadTargetTo(g_pad, GamepadRect{x, y, width, height}); }

int LastInputWasPad() { return g_pad.lastWasPad ? 1 : 0; }

void SdlDrawPadFocus(SDL_Renderer* renderer, const SDL_Rect& picture)
{
    if (!g_pad.pointing || !g_pad.placed || g_pad.shown.empty()) return;
    // In the 640 x 480 picture's pixels, scaled with it: a dark line round
    // a light one, so it shows on light buttons and dark rooms alike.
    const float sx = picture.w / float(GameWidth), sy = picture.h / float(GameHeight);
    const GamepadRect& f = g_pad.focus;
    const struct {
        float grow;
        SDL_Color colour;
    } rings[] = {{5, {42, 36, 64, 255}},
                 {4, {247, 218, 138, 255}},
                 {3, {247, 218, 138, 255}},
                 {2, {247, 218, 138, 255}},
                 {1, {42, 36, 64, 255}}};
    for (const auto& ring : rings) {
        SDL_SetRenderDrawColor(renderer, ring.colour.r, ring.colour.g, ring.colour.b, ring.colour.a);
        const SDL_FRect r = {picture.x + (f.x - ring.grow) * sx, picture.y + (f.y - ring.grow) * sy,
                             (f.w + 2 * ring.grow) * sx, (f.h + 2 * ring.grow) * sy};
        SDL_RenderDrawRectF(renderer, &r);
    }
}
