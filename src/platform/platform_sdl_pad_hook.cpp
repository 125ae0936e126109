// The SDL platform's gamepad test hook: with KELDRUM_PAD_FIFO set, a
// virtual pad of SDL's is plugged in, and the lines written to the named
// FIFO press and let go its buttons, so a test that drives the built game
// from outside plays it with a pad. A thread waits on the FIFO and wakes
// the game's thread, which alone touches SDL. Unset, nothing happens.
#include "platform/platform_sdl_pad.h"

#if defined(_WIN32) || defined(__EMSCRIPTEN__)

void SdlStartPadHook() {}
void SdlApplyPadHook() {}
void SdlStopPadHook() {}

#else

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform_sdl_state.h"

namespace {

struct PadHook {
    SDL_Joystick* stick = nullptr;  // the virtual pad's own handle, to press its buttons
    int fifo = -1;
    std::thread reader;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::string lines;  // read and not yet applied (under mutex)
};

PadHook g_hook;

struct HookButton {
    const char* name;
    SDL_GameControllerButton button;
};
const HookButton kHookButtons[] = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},
    {"y", SDL_CONTROLLER_BUTTON_Y},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"lb", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

void ReadFifo()
{
    char buffer[256];
    while (!g_hook.stop) {
        pollfd waiting = {g_hook.fifo, POLLIN, 0};
        if (poll(&waiting, 1, 100) <= 0) continue;
        const ssize_t got = read(g_hook.fifo, buffer, sizeof buffer);
        if (got <= 0) continue;
        {
            std::lock_guard<std::mutex> lock(g_hook.mutex);
            g_hook.lines.append(buffer, static_cast<size_t>(got));
        }
        SDL_Event wake = {};
        wake.type = g_video.wakeEvent;
        if (wake.type != 0) SDL_PushEvent(&wake);
    }
}

// "down NAME" or "up NAME".
void ApplyLine(const std::string& line)
{
    char state[8] = "", name[16] = "";
    if (std::sscanf(line.c_str(), "%7s %15s", state, name) != 2) return;
    for (const HookButton& b : kHookButtons) {
        if (std::strcmp(b.name, name) != 0) continue;
        SDL_JoystickSetVirtualButton(g_hook.stick, b.button, std::strcmp(state, "down") == 0 ? 1 : 0);
    }
}

}  // namespace

void SdlStartPadHook()
{
    const char* path = std::getenv("KELDRUM_PAD_FIFO");
    if (!path || !*path || g_hook.stick) return;
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Keldrum test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        std::fprintf(stderr, "keldrum: KELDRUM_PAD_FIFO: no virtual pad: %s\n", SDL_GetError());
        return;
    }
    g_hook.stick = SDL_JoystickOpen(index);
    // Read and written, so the FIFO never reads as ended while no writer has it open.
    g_hook.fifo = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (!g_hook.stick || g_hook.fifo < 0) {
        std::fprintf(stderr, "keldrum: KELDRUM_PAD_FIFO: %s cannot be read\n", path);
        SdlStopPadHook();
        return;
    }
    g_hook.stop = false;
    g_hook.reader = std::thread(ReadFifo);
}

void SdlApplyPadHook()
{
    if (!g_hook.stick) return;
    std::string lines;
    {
        std::lock_guard<std::mutex> lock(g_hook.mutex);
        const size_t end = g_hook.lines.rfind('\n');
        if (end == std::string::npos) return;
        lines = g_hook.lines.substr(0, end + 1);
        g_hook.lines.erase(0, end + 1);
    }
    for (size_t at = 0, next; (next = lines.find('\n', at)) != std::string::npos; at = next + 1)
        ApplyLine(lines.substr(at, next - at));
}

void SdlStopPadHook()
{
    g_hook.stop = true;
    if (g_hook.reader.joinable()) g_hook.reader.join();
    if (g_hook.fifo >= 0) close(g_hook.fifo);
    g_hook.fifo = -1;
    if (g_hook.stick) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(g_hook.stick);
        SDL_JoystickClose(g_hook.stick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }
    g_hook.stick = nullptr;
    g_hook.lines.clear();
}

#endif
