// What both implementations of platform.h do alike, written once: the
// presses kept for TakePress, colours, the blend's opacity and the random
// numbers. No SDL here.
#pragma once

#include <deque>
#include <random>

#include "platform/platform.h"

// ---- presses ----------------------------------------------------------------
// Each platform keeps one record of the presses for TakePress and
// DropPresses (platform.h). A press taken while it is its key's latest is
// spent: the key reads as up until its next press.
struct KeptPresses {
    std::deque<int> kept;                // their keys, oldest first, at most PressesKept
    unsigned count = 0;                  // presses reported so far, kept or not
    bool spent[KeyLeftButton + 1] = {};  // by key: its latest press was taken
};

// A press as the window system reports it. It counts; only presses of the
// keys of platform.h (Ctrl aside) and of the left button are kept.
void KeepPress(KeptPresses& presses, int key);
int TakeKeptPress(KeptPresses& presses, const int* keys, int count);     // TakePress
void DropKeptPresses(KeptPresses& presses, const int* keys, int count);  // DropPresses
bool PressSpent(const KeptPresses& presses, int key);

// ---- drawing ----------------------------------------------------------------
// The opacity of the draws after SetBlendMode(mode, value), 0..255.
int BlendOpacity(int mode, int value);

// ---- randomness -------------------------------------------------------------
// RandomUpTo's generator: the SDL platform seeds it from the clock, the
// scripted one as its tests ask.
extern std::mt19937 g_random;
