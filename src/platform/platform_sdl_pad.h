// The SDL platform's gamepad (platform_sdl_pad.cpp) and its test hook
// (platform_sdl_pad_hook.cpp). Nothing outside src/platform includes this file.
#pragma once

#include <SDL.h>

// Starts SDL's game-controller part (the pads plugged in then arrive as
// events, as later ones do) and the test hook when it is asked for.
void SdlStartPads();
void SdlClosePads();  // EndPlatform: every pad, and the hook
// A pad's event (plugged in or out, a button, the stick); true for a press
// or release, the events that end a wait early. False for other events.
bool SdlPadEvent(const SDL_Event& event, bool* input);
// After the queue was read: the focus moves on while a direction is held.
void SdlStepPads();
bool SdlPadHoldsKey(int key);
bool SdlPadHoldsAnything();
// A button by its test-hook name ("a", "lb", "up"...); INVALID when unknown.
SDL_GameControllerButton SdlPadButtonNamed(const char* name);  // any button of a pad plugged in
bool SdlPadsPlugged();
bool SdlPadPointer(int* x, int* y);  // true while the pad points (platform.h)
void SdlMouseUsed();
void SdlKeysUsed();
// A draw (covering the screen whole or not), and the frame drawn flipped:
// the targets it tested (platform_rules.h).
void SdlPadDraw(bool coversAll);
void SdlPadFrameShown();
// The ring round the focus, over the picture at each present.
void SdlDrawPadFocus(SDL_Renderer* renderer, const SDL_Rect& picture);

// The test hook: KELDRUM_PAD_FIFO names a FIFO whose lines ("down a",
// "up a"; a, b, x, y, back, start, lb, rb, up, down, left, right) press and
// let go the buttons of a virtual pad. Nothing happens while it is unset.
void SdlStartPadHook();
void SdlApplyPadHook();  // game thread: the lines read since
void SdlStopPadHook();
