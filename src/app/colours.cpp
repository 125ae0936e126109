/*
 * Fills the shared text colours, which stay 0 until MakeSharedColours has run.
 */
#include "app/colours.h"

Colour ColorLightText = 0;
Colour ColorDarkText = 0;
Colour ColorCpuResult = 0;

void MakeSharedColours() {
    ColorLightText = MakeColor(225, 225, 225);
    ColorDarkText = MakeColor(10, 10, 10);
    ColorCpuResult = MakeColor(200, 100, 100);
}
