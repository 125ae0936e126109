// The three text colours every screen shares; made once after start-up.
#pragma once

#include "platform/platform.h"

extern Colour ColorLightText;  // 225, 225, 225
extern Colour ColorDarkText;   // 10, 10, 10
extern Colour ColorCpuResult;  // 200, 100, 100

void MakeSharedColours();
