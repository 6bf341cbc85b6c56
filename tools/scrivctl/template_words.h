// The owner's template in words a non-specialist reads: how far it has adapted, and per
// feature what it measures and how much the owner's signatures varied in it.
#pragma once

#include <array>
#include <string>

#include "stylomatch.h"

namespace scrivctl {

inline constexpr size_t kFeatureCount = VF_FEATURE_COUNT;

enum class Variation { Steady, Varies, VariesALot };

// From the engine's own relative spread (SD over mean; the SD itself for a mean of 0), by
// which it ranks its features: the steadier a feature, the more it counts in the score.
// Below 5 % steady, below 10 % varies, from 10 % on varies a lot.
Variation VariationOf(unsigned mean, unsigned sd);
const char* VariationWord(Variation v);

// "3 (as enrolled, not adapted yet)", "8 (adapted by 5 passing signatures since enrollment)", ...
std::string SignatureCountText(unsigned count);

// The table of features in plain words with the rule explained; for an incomplete or empty
// template, why there is none yet.
std::string VariationText(const std::array<unsigned, kFeatureCount>& mean,
                          const std::array<unsigned, kFeatureCount>& sd, unsigned count);

}  // namespace scrivctl
