#include "framework/dialog_units.h"

#include <cstdint>
#include <cstdlib>

namespace framework {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t num = static_cast<int64_t>(a) * b;
    const int64_t den = c;
    const bool negative = (num < 0) != (den < 0);
    const int64_t q = (std::llabs(num) + std::llabs(den) / 2) / std::llabs(den);
    const int64_t result = negative ? -q : q;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}

int DluToPixelsX(int dlu) {
    return MulDiv(dlu, kBaseUnitX, 4);
}
int DluToPixelsY(int dlu) {
    return MulDiv(dlu, kBaseUnitY, 8);
}

CRect DluRectToPixels(int x, int y, int cx, int cy) {
    const int left = DluToPixelsX(x);
    const int top = DluToPixelsY(y);
    return {left, top, left + DluToPixelsX(cx), top + DluToPixelsY(cy)};
}

}  // namespace framework
