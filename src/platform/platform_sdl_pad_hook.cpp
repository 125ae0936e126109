// The SDL platform's gamepad test hook: with KELDRUM_PAD_FIFO set, a
// virtual pad of SDL's is plugged in, and the lines written to the named
// FIFO press and let go its buttons, so a test that drives the built game
// from outside plays it with a pad. A thread waits on the FIFO and wakes
// the game's thread, which alone touches SDL. Unset, nothing happens.
#include "platform/platform_sdl_pad.h"

#ifdef __EMSCRIPTEN__

void SdlStartPadHook() {}
void SdlApplyPadHook() {}
void SdlStopPadHook() {}
int SdlProbePlugPad() { return -1; }
void SdlProbePadButton(const char*, int) {}
void SdlProbeUnplugPad() {}

#else

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform_sdl_state.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

SDL_Joystick* g_testPad = nullptr;  // the virtual pad's own handle, to press its buttons

}  // namespace

int SdlProbePlugPad()
{
    if (g_testPad) return 0;
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Keldrum test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    g_testPad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    return g_testPad ? 0 : -1;
}

void SdlProbePadButton(const char* name, int down)
{
    const SDL_GameControllerButton button = SdlPadButtonNamed(name);
    if (g_testPad && button != SDL_CONTROLLER_BUTTON_INVALID)
        SDL_JoystickSetVirtualButton(g_testPad, button, down ? 1 : 0);
}

void SdlProbeUnplugPad()
{
    if (!g_testPad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(g_testPad);
    SDL_JoystickClose(g_testPad);
    g_testPad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
}

#ifdef _WIN32

void SdlStartPadHook() {}
void SdlApplyPadHook() {}
void SdlStopPadHook() {}

#else

namespace {

struct PadHook {
    int fifo = -1;
    std::thread reader;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::string lines;  // read and not yet applied (under mutex)
};

PadHook g_hook;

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

// "down NAME" or "up NAME"; "unplug" and "plug".
void ApplyLine(const std::string& line)
{
    char state[8] = "", name[16] = "";
    const int words = std::sscanf(line.c_str(), "%7s %15s", state, name);
    if (words == 1 && std::strcmp(state, "unplug") == 0) SdlProbeUnplugPad();
    if (words == 1 && std::strcmp(state, "plug") == 0) SdlProbePlugPad();
    if (words == 2) SdlProbePadButton(name, std::strcmp(state, "down") == 0);
}

}  // namespace

void SdlStartPadHook()
{
    const char* path = std::getenv("KELDRUM_PAD_FIFO");
    if (!path || !*path || g_hook.fifo >= 0) return;
    if (SdlProbePlugPad() != 0) {
        std::fprintf(stderr, "keldrum: KELDRUM_PAD_FIFO: no virtual pad: %s\n", SDL_GetError());
        return;
    }
    // Read and written, so the FIFO never reads as ended while no writer has it open.
    g_hook.fifo = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (g_hook.fifo < 0) {
        std::fprintf(stderr, "keldrum: KELDRUM_PAD_FIFO: %s cannot be read\n", path);
        SdlStopPadHook();
        return;
    }
    g_hook.stop = false;
    g_hook.reader = std::thread(ReadFifo);
}

void SdlApplyPadHook()
{
    if (g_hook.fifo < 0) return;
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
    g_hook.lines.clear();
    SdlProbeUnplugPad();
}

#endif  // _WIN32
#endif  // __EMSCRIPTEN__
