// The bonus: the credits roll.
#pragma once

struct CreditLine {
    int baseY;  // y in the first frame; the line rises one pixel a frame
    int x;
    const char* text;
};

// The roll's twenty lines in drawing order (for the tests and the text-fit check).
extern const CreditLine kCreditLines[20];
