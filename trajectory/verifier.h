// The exports' work with the tuning as a parameter, for the library and for experiments.
#pragma once

#include <cstdint>

#include "stylotrace.h"
#include "trajectory/tuning.h"

namespace stylotrace {

TrStatus MakeImage(const PenSample* samples, uint32_t count, int32_t source, const Tuning& tuning,
                   uint8_t* image, uint32_t capacity, uint32_t* size);

TrStatus AverageDistance(const uint8_t* const* images, const uint32_t* sizes, uint32_t count,
                         const Tuning& tuning, double* ap);

TrStatus Score(const uint8_t* probe, uint32_t probeSize, const uint8_t* const* references,
               const uint32_t* sizes, uint32_t count, double ap, const Tuning& tuning,
               double* score);

}  // namespace stylotrace
