// The browser's side of the SDL platform (Emscripten builds only), included
// by platform_sdl_state.h.
#pragma once

// ---- the browser (platform_web.cpp) -----------------------------------------
// Media files come over the network. The page lays every file of the game
// out as an empty placeholder, so the game finds its media folder whole; a
// file is fetched the first time it is asked for, ahead of the rest, which
// are fetched once the first picture is on screen, in the order the page
// lists them (batch by batch).
// A file the server does not give is removed, and its load fails as for a
// missing file.
void SdlWebWantFile(const char* path);    // asks for a file ahead of those not asked for
bool SdlWebFileArrived(const char* path);  // fetched, failed, or never one to fetch
void SdlWebAwaitFile(const char* path);    // asks, then yields to the browser until it arrived
// A piece of music still to come, the size the page lists it with at
// least SdlStreamBytes: it loads without its file, which is fetched when it
// first plays, and plays from its start once it is in (the title shows
// without waiting for its music, which the browser holds back until the
// first press anyway).
bool SdlWebPieceToCome(const char* path);
bool SdlWebPlayOnArrival(int sound, const char* path, int mode, int fromStart);  // true: it plays once in
void SdlWebForgetPlay(int sound);                                              // stopped before it came
void SdlWebPlayArrivedPiece();  // in every wait: the piece whose file came starts
// One loader job whose file is in, run on the game's thread (there are no
// others in the browser); true when one ran. (platform_sdl_load.cpp)
bool SdlRunLoaderJobHere();
// After each frame: the player's files written since the last look start
// going into the browser's storage, and the window's full screen follows
// the page's (the browser leaves it on Escape). The first frame that shows
// a picture (the title's) lets the page fetch the files nobody asked for
// yet. Before each frame: the save is waited for if it is still under
// way, so a write lands before the next screen shows, while the game's
// own pause after a frame (an answer held a second) is not made longer
// by the storage's time.
void SdlWebBeforeFrame();
void SdlWebAfterFrame();
void SdlWebNotePicture();  // a picture goes into the frame being drawn
// SDL_WaitEventTimeout, in one yield to the browser: SDL's own looks at
// its queue every millisecond, each a yield of its own that ends late.
bool SdlWebWaitEvent(SDL_Event* event, double ms);
// Drops from a sound decoded from an MP3 file what its first frame says is
// not sound: that frame itself and the encoder's delay and padding. The
// desktop's mixer decodes through mpg123, which drops them as well; the
// browser's decodes with its own decoder, which keeps them, and every
// effect would start, and end, some 75 ms late.
void SdlWebTrimCodingGap(Mix_Chunk* chunk, const Uint8* bytes, size_t size);
// The page, with the game's picture scaled to fit, shown on the whole
// screen or back in the browser's window.
void SdlWebSetFullscreen(bool on);
// The text put on the browser's clipboard; 0 when the browser took it.
int SdlWebSetClipboard(const char* utf8Text);
