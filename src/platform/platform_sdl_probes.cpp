// Read-back and input hooks of the SDL platform for its tests and media
// tools (platform_sdl_probe.h): the screens' pixels, text widths, events
// queued as the window system would deliver them, and the sound mixed.
#include <SDL_image.h>

#include <mutex>
#include <vector>

#include "platform/platform_sdl_probe.h"
#include "platform/platform_sdl_state.h"

// Until a tool sets them, the hooks are all null by their member initialisers.
SdlToolHooks g_toolHooks;

// Replaces the whole set rather than merging: a hook left null here drops one set earlier, and a
// default SdlToolHooks takes them all out.
void SdlSetToolHooks(const SdlToolHooks& hooks) { g_toolHooks = hooks; }

// ---- screens ----------------------------------------------------------------

Colour SdlProbePixel(int screen, int x, int y)
{
    if (!g_video.renderer || (screen != FrontScreen && screen != BackScreen)) return 0;
    // SDL_RenderReadPixels reads the current render target, so the back screen has to be the
    // target first.
    SdlTargetBackScreen();
    SDL_Rect spot = {x, y, 1, 1};
    // Stays 0, the same as a black pixel, when the read writes nothing.
    Uint32 pixel = 0;
    SDL_RenderReadPixels(g_video.renderer, &spot, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SdlTargetBackScreen();
    return pixel & 0xFFFFFF;
}

std::vector<Colour> SdlProbeScreen(int screen)
{
    std::vector<Colour> colours;
    // An empty vector, not a black screen, tells the caller that there was nothing to read.
    if (!g_video.renderer || (screen != FrontScreen && screen != BackScreen)) return colours;
    for (Uint32 pixel : SdlReadScreen())
        colours.push_back(pixel & 0xFFFFFF);
    return colours;
}

int SdlSaveScreen(int screen, const char* pngPath)
{
    if (!g_video.renderer || (screen != FrontScreen && screen != BackScreen)) return -1;
    std::vector<Uint32> pixels = SdlReadScreen();
    // The surface borrows the vector's memory and copies nothing. So the opaque alpha written
    // below still reaches the saved picture, and the vector has to outlive the surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), GameWidth, GameHeight, 32, GameWidth * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return -1;
    // The screens' alpha channel means nothing: save the picture opaque.
    for (Uint32& p : pixels)
        p |= 0xFF000000u;
    int result = IMG_SavePNG(surface, pngPath) == 0 ? 0 : -1;
    SDL_FreeSurface(surface);
    return result;
}

int SdlTextWidth(const char* text, int font)
{
    TTF_Font* face = SdlFaceOf(font, text);
    int w = 0, h = 0;
    // Measures without drawing. A missing face and a failed measurement both give -1, while an
    // empty text can still have a width of 0.
    if (!face || TTF_SizeUTF8(face, text, &w, &h) != 0) return -1;
    return w;
}

// ---- input ------------------------------------------------------------------

namespace {

// Shared by the button probes. The position stays 0,0 from SDL_zero, and SDL copies the event into
// its queue, so the local one may go.
void PushButton(Uint8 button, bool down, Uint32 windowID)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowID;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    SDL_PushEvent(&event);
}

}  // namespace

void SdlProbeQueueButton(int button, int down)
{
    // Any button other than MouseRight counts as the left one.
    PushButton(button == MouseRight ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT, down != 0,
               g_video.window ? SDL_GetWindowID(g_video.window) : 0);
}

void SdlProbeQueueKey(int key, int down)
{
    // The key is looked up as a row of the input table, which gives the scancode, and SDL turns
    // that into the keycode of the current layout. A key without a row queues nothing.
    const int row = SdlRowOfKey(key);
    if (row < 0) return;
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = g_video.window ? SDL_GetWindowID(g_video.window) : 0;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SdlPlaceOf(kSdlInputRows[row]);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    SDL_PushEvent(&event);
}

void SdlProbeResizeWindow(int width, int height)
{
    if (g_video.window) SDL_SetWindowSize(g_video.window, width, height);
}

void SdlProbeLoseScreen(int deviceToo)
{
    if (!g_video.renderer) return;
    // SDL_RenderClear fills whatever the current target is, so the back screen is selected before
    // the blue goes in.
    SdlTargetBackScreen();
    SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 255, 255);
    SDL_RenderClear(g_video.renderer);
    SDL_Event event;
    SDL_zero(event);
    event.type = deviceToo ? SDL_RENDER_DEVICE_RESET : SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&event);
}

void SdlProbeMovePointer(int windowX, int windowY)
{
    if (g_video.window) SDL_WarpMouseInWindow(g_video.window, windowX, windowY);
}

void SdlProbeQueueClose()
{
    SDL_Event event;
    SDL_zero(event);
    // The application-wide quit, which names no window; SdlProbeCloseWindow sends the window's own
    // close event instead.
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void SdlProbeCloseWindow()
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = g_video.window ? SDL_GetWindowID(g_video.window) : 0;
    SDL_PushEvent(&event);
}

void SdlProbeKeyTap(const char* keyName, int withAlt)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_GetScancodeFromName(keyName);
    event.key.keysym.sym = SDL_GetKeyFromName(keyName);
    // Alt travels only as a modifier flag on the key's events; no press of Alt itself is queued.
    event.key.keysym.mod = static_cast<Uint16>(withAlt ? KMOD_LALT : KMOD_NONE);
    if (g_video.window) event.key.windowID = SDL_GetWindowID(g_video.window);
    SDL_PushEvent(&event);
    // The same event is reused, so the release carries the scancode, keycode and modifier of its
    // press.
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

void SdlInjectClick()
{
    PushButton(SDL_BUTTON_LEFT, true, 0);  // reads nothing of the window: any thread
}

// ---- sound ------------------------------------------------------------------

namespace {

// Guards g_capture: the mixer calls CaptureMix on its sound thread while the tests start and stop
// the capture on theirs.
std::mutex g_captureMutex;

std::vector<short> g_capture;

void CaptureMix(void*, Uint8* stream, int length)
{
    std::lock_guard<std::mutex> lock(g_captureMutex);
    const short* samples = reinterpret_cast<const short*>(stream);
    // The length is in bytes and a sample takes two: a mix of 2048 stereo frames is 8192 bytes, so
    // 4096 samples are added.
    g_capture.insert(g_capture.end(), samples, samples + length / 2);
}

}  // namespace

// Counts the mixer channels only; a piece on the music stream is not among them.
int SdlChannelsPlaying() { return g_res.audioOpen ? Mix_Playing(-1) : 0; }

bool SdlStreamPlaying() { return g_res.audioOpen && Mix_PlayingMusic(); }

bool SdlSoundDeviceLeftOpen()
{
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Asks SDL and the mixer themselves, since SdlCloseAudio clears g_res.audioOpen whether it
    // closes the device or leaves it open.
    return !g_video.started && SDL_WasInit(SDL_INIT_AUDIO) && Mix_QuerySpec(&rate, &format, &channels) != 0;
}

size_t SdlTextPicturesBytes() { return g_text.cacheBytes; }

size_t SdlPicturesBytes() { return SdlDecodedPicturesBytes(); }

void SdlKeepPictures(size_t budget, int recentMs)
{
    // Only the limits change here; SdlLetGoOfPicturesNow applies them at once.
    g_pictureKeep.budget = budget;
    g_pictureKeep.recent = std::chrono::milliseconds(recentMs);
}

// A default SdlPictureKeep holds the game's own limits, so this undoes SdlKeepPictures.
void SdlKeepPicturesAsTheGameDoes() { g_pictureKeep = SdlPictureKeep(); }

void SdlLetGoOfPicturesNow() { SdlLetGoOfPictures(true, 0); }

std::vector<short> SdlProbeDecodeSound(const char* path)
{
    std::vector<short> samples;
    if (!g_res.audioOpen || !path) return samples;
    const std::string name = path;
    // The match is on the last four characters and is case-sensitive: "a.mid" is compared from
    // position 1 and matches, "A.MID" goes to the mixer's decoders.
    const bool midi = name.size() > 4 && name.compare(name.size() - 4, 4, ".mid") == 0;
    Mix_Chunk* chunk = midi ? SdlJingleSamples(name) : Mix_LoadWAV(path);
    if (!chunk) return samples;
    const short* data = reinterpret_cast<const short*>(chunk->abuf);
    // The chunk's length is in bytes: 400 bytes give 200 samples, or 100 stereo frames. They are
    // copied out because the chunk is freed next.
    samples.assign(data, data + chunk->alen / sizeof(short));
    Mix_FreeChunk(chunk);
    return samples;
}

void SdlStartMixCapture()
{
    if (!g_res.audioOpen) return;
    {
        std::lock_guard<std::mutex> lock(g_captureMutex);
        g_capture.clear();
    }
    // Set after the capture mutex is released: SDL_mixer takes its own lock here, and the sound
    // thread holds that lock while CaptureMix waits for the mutex, so holding both could deadlock.
    Mix_SetPostMix(CaptureMix, nullptr);
}

std::vector<short> SdlStopMixCapture()
{
    // Unhooked before the mutex is taken, for the same lock order; once this returns, no further
    // mix is added.
    if (g_res.audioOpen) Mix_SetPostMix(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(g_captureMutex);
    std::vector<short> captured;
    // Hands the samples over without copying and leaves the capture empty, so a second stop
    // returns nothing.
    captured.swap(g_capture);
    return captured;
}
