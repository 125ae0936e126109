// SDL implementation of platform.h: the back screen. Every draw goes to its
// texture, and the window is painted from it at each flip and at the
// repaints the window asks for between flips (platform_sdl_pacing.cpp): as a
// screen draws its frame and then flips before it waits, the texture holds
// the picture on show whenever the window is painted.
//
// So that a screen may draw all of itself on every pass, each frame's draws
// are summed up as they are made (a hash of every draw, and whether the
// frame began afresh). A flip of a fresh frame whose sum is the one on show
// has nothing new to show. A frame drawn over the last one (a fade) changes
// the picture each time; once it has been drawn the same way a few times
// over, what it fades to is reached and it too shows nothing new.
//
// The draws are kept too, from the last one that covered every pixel: the
// renderer may lose the texture's pixels (Direct3D 9 at a switch to full
// screen or a resize of the window), and a screen waiting on its picture
// does not draw it again; the kept draws make it again.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/platform_sdl_pad.h"
#include "platform/platform_sdl_state.h"

namespace {

// Drawn at an opacity of 225 over itself (the difficulty screen's fade),
// a change is down to a hundredth of a step of colour after three frames.
enum { FadeSettlesAfter = 8 };

const std::uint64_t SumSeed = 1469598103934665603ull;

struct FrameSum {
    bool fresh = false;  // began with a clear, or an opaque picture over the whole screen
    std::uint64_t hash = SumSeed;
};

FrameSum g_drawing;          // the frame being drawn on the back screen
FrameSum g_onShow;           // the frame the window shows
int g_fadeRepeats = 0;       // the frame on show drawn over itself this many times in a row
std::uint64_t g_writes = 0;  // texts written into pictures (DrawTextOnImage)

// A frame drawn over itself again and again (a fade) keeps adding draws; past
// this many only the later half is kept, which draws what the fade reached.
enum { KeptDrawLimit = 4096 };
struct KeptDraw {
    SdlDraw draw;
    size_t textAt;  // in g_keptTexts, where a text's letters begin
};
std::vector<KeptDraw> g_kept;  // what the back screen holds
std::string g_keptTexts;       // the texts' letters, each ended by a NUL

void Mix(std::uint64_t& hash, const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
}

void KeepDraw(const SdlDraw& draw, bool startsAfresh, const char* text)
{
    if (startsAfresh) {
        g_kept.clear();
        g_keptTexts.clear();
    }
    if (g_kept.size() >= KeptDrawLimit) {
        const size_t from = g_kept[KeptDrawLimit / 2].textAt;
        g_kept.erase(g_kept.begin(), g_kept.begin() + KeptDrawLimit / 2);
        for (KeptDraw& kept : g_kept)
            kept.textAt -= from;
        g_keptTexts.erase(0, from);
    }
    g_kept.push_back(KeptDraw{draw, g_keptTexts.size()});
    if (text) g_keptTexts.append(text, std::strlen(text) + 1);
}

}  // namespace

void SdlNoteDraw(const SdlDraw& draw, bool startsAfresh, const char* text)
{
    if (startsAfresh) g_drawing = FrameSum{true, SumSeed};
    SdlPadDraw(startsAfresh);
    Mix(g_drawing.hash, &draw, sizeof draw);
    if (text) Mix(g_drawing.hash, text, std::strlen(text) + 1);
    KeepDraw(draw, startsAfresh, text);
}

void SdlDrawScreenAgain(bool deviceLost)
{
    if (!g_video.renderer) return;
    if (deviceLost) {
        SdlLetGoOfEveryPicture();
        SdlForgetTextPictures();
    }
    SdlTargetBackScreen();
    SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_video.renderer);
    const int blend = g_video.blend;
    for (const KeptDraw& kept : g_kept) {
        const SdlDraw& d = kept.draw;
        g_video.blend = d.blend;
        if (d.kind == SdlDrawImage && d.shown)
            SdlDrawImagePicture(d.x, d.y, SdlImageToDraw(d.handle, d.transparent, d.blend), d.blend);
        else if (d.kind == SdlDrawText)
            SdlDrawTextAgain(d.x, d.y, g_keptTexts.c_str() + kept.textAt, d.handle, d.colour);
    }
    g_video.blend = blend;
    g_video.exposed = true;
}

bool SdlFlipBackScreen()
{
    SdlPadFrameShown();
    Mix(g_drawing.hash, &g_writes, sizeof g_writes);
    const bool same = g_drawing.hash == g_onShow.hash && g_drawing.fresh == g_onShow.fresh;
    if (same && !g_drawing.fresh && g_fadeRepeats < FadeSettlesAfter) ++g_fadeRepeats;
    const bool changed = !same || (!g_drawing.fresh && g_fadeRepeats < FadeSettlesAfter);
    if (!same) g_fadeRepeats = 0;
    if (changed) g_video.flipDue = true;
    g_onShow = g_drawing;
    g_drawing = FrameSum{};
    return changed;
}

void SdlTargetBackScreen()
{
    if (g_video.renderer) SDL_SetRenderTarget(g_video.renderer, g_video.screen);
}

void SdlNoteTextWritten() { ++g_writes; }

std::vector<Uint32> SdlReadScreen()
{
    std::vector<Uint32> pixels(GameWidth * GameHeight);
    SdlTargetBackScreen();
    SDL_RenderReadPixels(g_video.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), GameWidth * 4);
    SdlTargetBackScreen();
    return pixels;
}

void SdlReleaseDrawing()
{
    g_drawing = FrameSum{};
    g_onShow = FrameSum{};
    g_fadeRepeats = 0;
    g_kept = std::vector<KeptDraw>();
    g_keptTexts = std::string();
    SdlReleaseText();
}
