// Pen samples written by hand, as the dialog hands them over, for tests.
#pragma once

#include <cstdint>
#include "stylomatch.h"

namespace scriv::testpen {

inline PenSample Down(int32_t x, int32_t y, uint32_t time) {
    PenSample s{};
    s.penState = 1;
    s.x = x;
    s.y = y;
    s.time = time;
    return s;
}

// A lift as the dialog records it (state 2, at 0, 0).
inline PenSample Lift(uint32_t time) {
    PenSample s{};
    s.penState = 2;
    s.time = time;
    return s;
}

}  // namespace scriv::testpen
