// Read-back of the SDL platform's screens, for the media tests only.
#pragma once

#include "platform/platform.h"

// The colour of one pixel of FrontScreen or BackScreen (0x00RRGGBB).
Colour SdlProbePixel(int screen, int x, int y);
