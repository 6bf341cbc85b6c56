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
    // Per channel, in the order of Channel. Tuned on SVC2004 Task 1 writers 1-10: the second
    // differences are the noisiest, the relative time the most telling.
    int32_t weights[8] = {2, 2, 2, 2, 1, 1, 2, 4};
};

inline constexpr Tuning kShipped{};

}  // namespace stylotrace
