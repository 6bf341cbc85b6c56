// Dialog units to device pixels, with the handheld's base units of 6 x 13 pixels.
#pragma once

#include "framework/types.h"

namespace framework {

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

// a * b / c in 64 bits, rounded half away from zero; -1 when c is 0 or the result overflows.
int MulDiv(int a, int b, int c);

int DluToPixelsX(int dlu);
int DluToPixelsY(int dlu);
// Each of x, y, width and height converted on its own, as dialog creation does.
CRect DluRectToPixels(int x, int y, int cx, int cy);

}  // namespace framework
