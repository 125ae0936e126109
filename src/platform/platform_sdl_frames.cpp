// SDL implementation of platform.h: the draw targets and the recording of
// frames. Every draw goes to one of the two 640 x 480 screen textures; the
// window is repainted from the front one by the pacing in
// platform_sdl_pacing.cpp.
//
// Frames: a frame that begins with a clear (or with an opaque picture
// covering the whole screen) is recorded instead of drawn. It is drawn when
// it is needed (the window's repaint for the front screen, FlipScreen or a
// copy for the back screen), and only when it differs from the frame the
// screen already holds; FlipScreen and the repaint skip their copies when
// nothing changed. A bare clear of the front screen is held back as
// platform.h tells (a screen's pass).
//
// Scrolling: a frame of one opaque picture over the whole screen and texts,
// drawn again with everything moved by the same amount (the credits roll),
// is copied from a band of that picture with the texts already on it. The
// band is made once for a hundred frames and more, so the texts are not
// blended anew in every frame.
#include "platform/platform_sdl_state.h"

namespace {

struct ScreenFrames {
    bool recording = false;
    bool fresh = false;           // the frame being drawn starts from a clear
    std::vector<SdlDrawOp> pending;  // the frame being drawn
    bool heldKnown = false;
    std::vector<SdlDrawOp> held;     // the fresh frame the screen holds
    // Back screen: frames drawn over the previous picture (a fade). Drawn
    // again and again, such a frame soon stops changing any pixel; from
    // then on it is not drawn any more.
    std::vector<SdlDrawOp> repeated;
    std::vector<Uint32> lastPixels;  // the picture after `repeated` was last drawn
    bool settled = false;            // drawing `repeated` again changes nothing
    bool changed = false;            // back screen: changed since its last copy to the front
    SdlClock::time_point clearedAt;  // when the frame being drawn began with a clear
};

ScreenFrames g_frames[2];

bool g_frontHoldsBack = false;  // the front is an untouched copy of the back

// A flip hands the back screen's texture to the front rather than copying
// it: the back's own picture is then the front's, and its texture holds an
// older one until it is needed (see SdlRestoreBack). Most frames drawn on the
// back start afresh and need nothing of it.
bool g_backStale = false;

// The front screen's picture from before its last bare clear, kept for
// SelectShownScreen. Taken only when such a clear is drawn.
SDL_Texture* g_beforeClear = nullptr;

bool g_beforeClearKept = false;

bool SameOp(const SdlDrawOp& a, const SdlDrawOp& b)
{
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.handle == b.handle && a.ready == b.ready &&
           a.transparent == b.transparent && a.blend == b.blend && a.colour == b.colour && a.text == b.text;
}

bool SameFrame(const std::vector<SdlDrawOp>& a, const std::vector<SdlDrawOp>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameOp(a[i], b[i])) return false;
    }
    return true;
}

void RunOp(const SdlDrawOp& op)
{
    switch (op.kind) {
    case DrawClear:
        SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 0, 255);
        SDL_RenderClear(g_video.renderer);
        break;
    case DrawPicture:
        if (op.ready) SdlDrawImagePicture(op.x, op.y, SdlImageToDraw(op.handle, op.transparent, op.blend), op.blend);
        break;
    case DrawText: {
        TTF_Font* font = SdlFontOf(op.handle);
        if (font) SdlDrawTextPicture(op.x, op.y, op.text.c_str(), op.colour, font, op.handle, op.blend);
        break;
    }
    }
}

void CopyTexture(SDL_Texture* from, SDL_Texture* to);

// ---- scrolling --------------------------------------------------------------

// Rows of the picture a band holds: a screenful and a third, so that a
// steady scroll makes one anew every third of a screen (the credits roll:
// every 160 frames), for 1.6 MB.
enum { BandHeight = GameHeight + GameHeight / 3 };

struct ScrollBand {
    // The last frame of a picture and texts: the texts relative to the
    // picture, and where the picture was.
    std::vector<SdlDrawOp> layout;
    bool layoutKnown = false;
    int pictureX = 0, pictureY = 0;
    // The band: rows top .. top + BandHeight of the picture, texts drawn on.
    SDL_Texture* texture = nullptr;
    bool made = false;
    int top = 0;
    int width = 0;
};

ScrollBand g_scroll;

void ReleaseBand()
{
    if (g_scroll.texture) SDL_DestroyTexture(g_scroll.texture);
    g_scroll = ScrollBand();
}

// The frame's picture when the frame is an opaque picture over the whole
// screen followed by texts only.
bool ScrollablePicture(const std::vector<SdlDrawOp>& frame, SdlImageDraw* picture)
{
    if (frame.size() < 2 || frame[0].kind != DrawPicture) return false;
    const SdlDrawOp& first = frame[0];
    if (!first.ready || first.blend < 255) return false;
    for (size_t i = 1; i < frame.size(); ++i) {
        if (frame[i].kind != DrawText) return false;
    }
    *picture = SdlImageToDraw(first.handle, first.transparent, first.blend);
    return picture->texture && !picture->seeThrough && first.x <= 0 && first.y <= 0 &&
           first.x + picture->width >= GameWidth && first.y + picture->height >= GameHeight;
}

// Is the frame the layout, moved by where its picture lies?
bool SameLayout(const std::vector<SdlDrawOp>& frame, const std::vector<SdlDrawOp>& layout)
{
    if (frame.size() != layout.size()) return false;
    const int dx = frame[0].x, dy = frame[0].y;
    for (size_t i = 0; i < frame.size(); ++i) {
        SdlDrawOp moved = layout[i];
        moved.x += dx;
        moved.y += dy;
        if (!SameOp(frame[i], moved)) return false;
    }
    return true;
}

// Makes the band of rows from `top` (clipped to the picture): the picture,
// then the texts over it, as the frame would draw them.
bool MakeBand(const std::vector<SdlDrawOp>& layout, const SdlImageDraw& picture, int top)
{
    if (top > picture.height - BandHeight) top = picture.height - BandHeight;
    if (top < 0) top = 0;
    if (!g_scroll.texture || g_scroll.width != picture.width) {
        if (g_scroll.texture) SDL_DestroyTexture(g_scroll.texture);
        g_scroll.texture = SDL_CreateTexture(g_video.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                             picture.width, BandHeight);
        g_scroll.width = picture.width;
        if (!g_scroll.texture) return false;
        SDL_SetTextureBlendMode(g_scroll.texture, SDL_BLENDMODE_NONE);
    }
    SDL_SetRenderTarget(g_video.renderer, g_scroll.texture);
    SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_video.renderer);
    SdlDrawImagePicture(0, -top, picture, 255);
    for (size_t i = 1; i < layout.size(); ++i) {
        const SdlDrawOp& op = layout[i];
        if (op.y + GameHeight < top || op.y > top + BandHeight) continue;  // (a text is far shorter than a screen)
        TTF_Font* font = SdlFontOf(op.handle);
        if (font) SdlDrawTextPicture(op.x, op.y - top, op.text.c_str(), op.colour, font, op.handle, op.blend);
    }
    g_scroll.top = top;
    g_scroll.made = true;
    return true;
}

// Draws a scrolled frame from the band (made anew when the screen has left
// it). False when the frame is not one, or not a scroll of the last one:
// it is then drawn op by op. The frame's draws from `first` on are its
// picture and texts (what lies before them is drawn over).
bool DrawScrolled(int screen, const std::vector<SdlDrawOp>& whole, size_t first)
{
    if (screen != BackScreen) {  // the back screen's scroll is over
        if (g_scroll.layoutKnown) ReleaseBand();
        return false;
    }
    if (first > 0) return DrawScrolled(screen, std::vector<SdlDrawOp>(whole.begin() + first, whole.end()), 0);
    const std::vector<SdlDrawOp>& frame = whole;
    SdlImageDraw picture;
    if (!ScrollablePicture(frame, &picture)) {
        if (g_scroll.layoutKnown) ReleaseBand();
        return false;
    }
    const int x = frame[0].x, y = frame[0].y;
    const bool sameLayout = g_scroll.layoutKnown && SameLayout(frame, g_scroll.layout);
    const bool moved = sameLayout && (x != g_scroll.pictureX || y != g_scroll.pictureY);
    if (!sameLayout) {
        ReleaseBand();
        g_scroll.layout = frame;
        for (SdlDrawOp& op : g_scroll.layout) {
            op.x -= x;
            op.y -= y;
        }
        g_scroll.layoutKnown = true;
    }
    const int moveDown = y - g_scroll.pictureY;  // the picture's own move on the screen
    g_scroll.pictureX = x;
    g_scroll.pictureY = y;
    if (!moved && !g_scroll.made) return false;  // not scrolling (yet)
    const int shownTop = -y;  // the picture's first row on the screen
    if (!g_scroll.made || shownTop < g_scroll.top || shownTop + GameHeight > g_scroll.top + BandHeight) {
        // A new band ahead of the scroll: rows coming up when the picture
        // moves up, rows above when it moves down.
        int top = moveDown <= 0 ? shownTop : shownTop + GameHeight - BandHeight;
        if (!MakeBand(g_scroll.layout, picture, top)) {
            ReleaseBand();
            return false;
        }
    }
    SDL_Rect from = {-x, shownTop - g_scroll.top, GameWidth, GameHeight};
    SDL_Rect to = {0, 0, GameWidth, GameHeight};
    SDL_SetRenderTarget(g_video.renderer, g_video.screens[screen]);
    SDL_RenderCopy(g_video.renderer, g_scroll.texture, &from, &to);
    return true;
}

}  // namespace

// Gives the back screen's texture its own picture again (the front's).
void SdlRestoreBack()
{
    if (!g_backStale) return;
    g_backStale = false;
    CopyTexture(g_video.screens[FrontScreen], g_video.screens[BackScreen]);
}

namespace {

// Does a draw cover every pixel (a clear, or an opaque picture over the
// whole screen)?
bool CoversAll(const SdlDrawOp& op)
{
    if (op.kind == DrawClear) return true;
    if (op.kind != DrawPicture || !op.ready || op.blend < 255) return false;
    SdlImageDraw draw = SdlImageToDraw(op.handle, op.transparent, op.blend);
    return draw.texture && !draw.seeThrough && op.x <= 0 && op.y <= 0 && op.x + draw.width >= GameWidth &&
           op.y + draw.height >= GameHeight;
}

// Draws a frame on a screen's texture. Drawing on the front first gives the
// back its own picture back; so does a frame drawn over the back's picture.
void RunFrame(int screen, const std::vector<SdlDrawOp>& frame, bool fresh)
{
    // What lies under a later opaque picture over the whole screen (the
    // clear before a backdrop, the credits' tall picture) would only be
    // drawn over: the frame starts at the last such picture.
    size_t first = 0;
    for (size_t i = frame.size(); fresh && i-- > 1;) {
        if (frame[i].kind == DrawPicture && CoversAll(frame[i])) {
            first = i;
            break;
        }
    }
    if (screen == FrontScreen || !fresh || frame.empty() || !CoversAll(frame[first]))
        SdlRestoreBack();
    else
        g_backStale = false;  // every pixel is drawn anew
    if (!fresh || !DrawScrolled(screen, frame, first)) {
        SDL_SetRenderTarget(g_video.renderer, g_video.screens[screen]);
        for (size_t i = first; i < frame.size(); ++i) RunOp(frame[i]);
    }
    SdlSelectRenderTarget();
}

// A frame that only clears the screen.
bool IsBareClear(const std::vector<SdlDrawOp>& frame)
{
    return frame.size() == 1 && frame[0].kind == DrawClear;
}

void CopyTexture(SDL_Texture* from, SDL_Texture* to)
{
    SDL_SetRenderTarget(g_video.renderer, to);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(from, 255);
    SDL_RenderCopy(g_video.renderer, from, nullptr, nullptr);
    SdlSelectRenderTarget();
}

// Before a bare clear of the front screen is drawn: keep the picture it
// replaces, unless that picture is itself a bare clear.
void KeepPictureBeforeClear()
{
    const ScreenFrames& front = g_frames[FrontScreen];
    if (front.heldKnown && IsBareClear(front.held)) return;
    if (!g_beforeClear) {
        g_beforeClear = SDL_CreateTexture(g_video.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          GameWidth, GameHeight);
        if (!g_beforeClear) return;
    }
    CopyTexture(g_video.screens[FrontScreen], g_beforeClear);
    g_beforeClearKept = true;
}

}  // namespace

std::vector<Uint32> SdlReadScreen(int screen)
{
    if (screen == BackScreen) SdlRestoreBack();
    std::vector<Uint32> pixels(GameWidth * GameHeight);
    SDL_SetRenderTarget(g_video.renderer, g_video.screens[screen]);
    SDL_RenderReadPixels(g_video.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), GameWidth * 4);
    SdlSelectRenderTarget();
    return pixels;
}

namespace {

// A frame drawn over the previous picture. True when pixels changed.
bool SettleOverdraw(int screen)
{
    ScreenFrames& frames = g_frames[screen];
    if (frames.pending.empty()) return false;
    bool again = SameFrame(frames.pending, frames.repeated);
    if (again && frames.settled) return false;
    RunFrame(screen, frames.pending, false);
    frames.heldKnown = false;
    std::vector<Uint32> pixels = SdlReadScreen(screen);
    bool same = again && pixels == frames.lastPixels;
    frames.lastPixels.swap(pixels);
    frames.settled = same;
    if (!again) frames.repeated = frames.pending;
    return !same;
}

}  // namespace

// Draws the screen's recorded frame unless that changes nothing. True when
// the screen's pixels changed.
bool SdlSettleScreen(int screen)
{
    ScreenFrames& frames = g_frames[screen];
    if (!frames.recording) return false;
    frames.recording = false;
    bool changed;
    if (!frames.fresh) {
        changed = SettleOverdraw(screen);
    } else {
        changed = !(frames.heldKnown && SameFrame(frames.pending, frames.held));
        if (changed) {
            if (screen == FrontScreen && IsBareClear(frames.pending)) KeepPictureBeforeClear();
            RunFrame(screen, frames.pending, true);
            frames.held.swap(frames.pending);
            frames.heldKnown = true;
        }
        frames.repeated.clear();
        frames.lastPixels.clear();
        frames.settled = false;
    }
    frames.pending.clear();
    if (changed && screen == BackScreen) frames.changed = true;
    return changed;
}

namespace {

// A draw on the current target, recorded or made at once.
void NoteTargetDrawn(bool atOnce)
{
    if (g_video.drawTarget == FrontScreen) {
        g_frontHoldsBack = false;
        SdlNoteFrontDrawn();
    } else if (atOnce) {
        g_frames[BackScreen].changed = true;
    }
}

}  // namespace

void SdlStartFrame(const SdlDrawOp& first)
{
    ScreenFrames& frames = g_frames[g_video.drawTarget];
    if (first.kind == DrawClear) frames.clearedAt = SdlClock::now();
    frames.recording = true;
    frames.fresh = true;
    frames.pending.clear();
    frames.pending.push_back(first);
    NoteTargetDrawn(false);
}

void SdlRecordOp(const SdlDrawOp& op)
{
    ScreenFrames& frames = g_frames[g_video.drawTarget];
    if (!frames.recording) {
        frames.recording = true;
        frames.fresh = false;
        frames.pending.clear();
    }
    frames.pending.push_back(op);
    NoteTargetDrawn(false);
}

// Draws on the back screen are always recorded; on the front screen, only
// within a frame that began with a clear.
bool SdlRecording()
{
    return g_video.drawTarget == BackScreen || g_frames[FrontScreen].recording;
}

// A draw made straight on the current target, outside a recorded frame.
void SdlNoteDrawnDirectly()
{
    g_frames[g_video.drawTarget].heldKnown = false;
    NoteTargetDrawn(true);
}

namespace {

void CopyBackToFront()
{
    SdlSettleScreen(BackScreen);
    // The textures trade places; the back's texture is brought up to date
    // only if it is drawn over or read. (Already so when the back has not
    // been drawn on since the last flip: the front holds its picture.)
    if (!g_backStale) {
        std::swap(g_video.screens[FrontScreen], g_video.screens[BackScreen]);
        g_backStale = true;
    }
    SdlSelectRenderTarget();
    ScreenFrames& front = g_frames[FrontScreen];
    front.recording = false;  // a frame being recorded is overwritten
    front.pending.clear();
    front.heldKnown = false;
    g_frames[BackScreen].changed = false;
    g_frontHoldsBack = true;
    g_video.frontDirty = true;
}

}  // namespace

void SdlBringBackToFront()
{
    SdlSettleScreen(BackScreen);
    if (g_frames[BackScreen].changed || !g_frontHoldsBack) CopyBackToFront();
}

void SdlSelectRenderTarget()
{
    if (!g_video.renderer) return;
    SDL_SetRenderTarget(g_video.renderer, g_video.screens[g_video.drawTarget]);
}

void SdlNoteFrontDrawn()
{
    g_video.frontDirty = true;
    g_video.activity = true;
}

bool SdlHoldingBareClear(SdlClock::time_point* until)
{
    // The next screen is usually drawn within a few milliseconds of the
    // clear; a clear left bare this long is a black screen meant as such.
    const SdlClock::duration hold = std::chrono::milliseconds(250);
    const ScreenFrames& front = g_frames[FrontScreen];
    if (!front.recording || !front.fresh || !IsBareClear(front.pending)) return false;
    if (SdlClock::now() - front.clearedAt >= hold) return false;
    if (until) *until = front.clearedAt + hold;
    return true;
}

bool SdlSettleFront()
{
    if (!g_frames[FrontScreen].recording) return true;
    return SdlSettleScreen(FrontScreen);
}

void SdlReleaseDrawing()
{
    g_frames[FrontScreen] = ScreenFrames();
    g_frames[BackScreen] = ScreenFrames();
    g_frontHoldsBack = false;
    g_backStale = false;
    if (g_beforeClear) SDL_DestroyTexture(g_beforeClear);
    g_beforeClear = nullptr;
    g_beforeClearKept = false;
    ReleaseBand();
    SdlReleaseText();
}

// ---- draw targets -----------------------------------------------------------

void SetDrawTarget(int screen)
{
    if (screen != FrontScreen && screen != BackScreen) return;
    if (!g_video.renderer) {
        g_video.drawTarget = screen;
        return;
    }
    // Selecting the front screen shows what the back screen holds.
    if (screen == FrontScreen && g_video.drawTarget == BackScreen) {
        CopyBackToFront();
        SdlNoteFrontDrawn();
    }
    g_video.drawTarget = screen;
    SdlSelectRenderTarget();
}

void SelectShownScreen()
{
    g_video.drawTarget = FrontScreen;
    if (!g_video.renderer) return;
    ScreenFrames& front = g_frames[FrontScreen];
    if (front.recording && front.fresh && IsBareClear(front.pending)) {
        // The clear has not been drawn: the front still holds the picture.
        front.recording = false;
        front.pending.clear();
    } else if (!front.recording && front.heldKnown && IsBareClear(front.held) && g_beforeClearKept) {
        SdlRestoreBack();
        CopyTexture(g_beforeClear, g_video.screens[FrontScreen]);
        front.heldKnown = false;
        g_frontHoldsBack = false;
        SdlNoteFrontDrawn();
    }
    SdlSelectRenderTarget();
}

int GetDrawTarget()
{
    return g_video.drawTarget;
}
