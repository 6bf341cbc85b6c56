// The verifier's tuned constants in one place, so that an experiment can vary them
// through the internal functions while the exports always use the defaults.
#pragma once

#include <cstdint>

namespace stylotrace {

struct Tuning {
    double stepMs = 10.0;      // resampling step before the length cap applies
    uint32_t maxPoints = 126;  // points of one image: (1024 - 16) / 8
    double bandShare = 0.20;   // Sakoe-Chiba band as a share of the longer sequence
    uint32_t quantum = 10;     // channel units per image step (1/10 of a standard deviation)
    int32_t weights[8] = {1, 1, 1, 1, 1, 1, 1, 1};  // per channel, in the order of Channel
};

inline constexpr Tuning kShipped{};

}  // namespace stylotrace
