// Double-to-integer conversion with a defined result for every double.
//
// A raw cast is undefined for not-a-number, infinities and values outside the target
// range; the engine's formulas reach all of those on degenerate signatures. Every such
// conversion goes through here so that results are the same on every host:
// - the value is truncated toward zero;
// - a result beyond the target range saturates to its nearest end (so +infinity gives
//   the maximum, -infinity the minimum, and any negative value gives 0 for unsigned);
// - not-a-number gives 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace stylomatch {

template <typename Int>
constexpr Int truncToInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    // max + 1 is a power of two and exact in a double; anything at or above it saturates.
    constexpr double hiExclusive = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hiExclusive) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

inline int32_t truncToInt32(double v) {
    return truncToInt<int32_t>(v);
}
inline uint32_t truncToUint32(double v) {
    return truncToInt<uint32_t>(v);
}

// The engine's usual rounding of a double stored as an integer: add 0.5, truncate.
inline int32_t roundToInt32(double v) {
    return truncToInt32(v + 0.5);
}

// Rounding half away from zero, as the rotated coordinates are stored.
inline int32_t roundHalfAwayToInt32(double v) {
    return truncToInt32(v < 0.0 ? v - 0.5 : v + 0.5);
}

}  // namespace stylomatch
