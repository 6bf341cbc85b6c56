// Dynamic time warping of two channel sequences: L1 cost over the channels, steps
// (1,0), (0,1) and (1,1), a Sakoe-Chiba band around the scaled diagonal, the accumulated
// cost divided by the length of the warping path. Integer sums, so bit for bit the same.
#pragma once

#include <cstdint>

#include "trajectory/reference_image.h"
#include "trajectory/tuning.h"

namespace stylotrace {

// In channel units (the images' quantum must agree; the caller checks it).
double WarpingDistance(const DecodedImage& a, const DecodedImage& b, const Tuning& tuning);

}  // namespace stylotrace
