// The pen-down path of a signature resampled at a fixed time step: strokes from the
// dialog's samples, time stamps repaired where they do not increase, points placed by
// linear interpolation.
#pragma once

#include <array>
#include <cstdint>

#include "stylomatch.h"
#include "stylotrace.h"
#include "trajectory/tuning.h"

namespace stylotrace {

inline constexpr uint32_t kMaxPathPoints = 256;  // bound of every work array

struct PenPath {
    uint32_t count = 0;
    std::array<double, kMaxPathPoints> x{}, y{};
    std::array<double, kMaxPathPoints> time{};      // ms, real (pen-up gaps included)
    std::array<uint16_t, kMaxPathPoints> stroke{};  // stroke number of each point
    double stepMs = 0;                              // the step the points were placed at
    uint32_t durationMs = 0;                        // first to last pen-down sample
};

// TR_OK, TR_BAD_SIGNATURE or TR_TOO_LONG; `samples` non-null when count > 0.
TrStatus ResamplePath(const PenSample* samples, uint32_t count, const Tuning& tuning,
                      PenPath& path);

}  // namespace stylotrace
