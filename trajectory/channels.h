// The eight channels compared along a resampled pen path, each quantised to one signed
// byte: position, its first and second differences (z-normalised over the signature), the
// tempo and the relative time.
#pragma once

#include <cstdint>

#include "stylotrace.h"
#include "trajectory/pen_path.h"
#include "trajectory/tuning.h"

namespace stylotrace {

enum Channel { kX, kY, kDx, kDy, kDdx, kDdy, kTempo, kTime, kChannelCount };

struct ChannelFrames {
    uint32_t count = 0;
    int8_t value[kMaxPathPoints][kChannelCount]{};
};

// TR_OK, or TR_BAD_SIGNATURE for a path without extent.
TrStatus ComputeChannels(const PenPath& path, const Tuning& tuning, ChannelFrames& frames);

// value / quantum rounded to the nearest step and clamped into a signed byte; 0 for a NaN.
int8_t Quantise(double value, uint32_t quantum);

}  // namespace stylotrace
