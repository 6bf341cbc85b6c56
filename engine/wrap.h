// 32-bit integer sums that wrap like the target's registers instead of overflowing.
//
// The engine's running sums are 32-bit by design; a long or far-flung signature may carry
// them past the range, and a signed overflow would be undefined. These helpers compute in
// unsigned arithmetic and convert back, which is two's complement wrap on every host.
#pragma once

#include <cstdint>

namespace stylomatch {

constexpr int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// abs() whose result for INT32_MIN is INT32_MIN again (the wrapped negation).
constexpr int32_t wrapAbs(int32_t a) {
    return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a;
}

}  // namespace stylomatch
