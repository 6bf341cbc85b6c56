// The engine's 13 features in words, as the tools show them: feature k is entry k - 1.
#pragma once

#include "stylomatch.h"

namespace scrivtools {

inline constexpr const char* kFeatureNames[VF_FEATURE_COUNT] = {
    "share of up-down movement made diagonally",
    "share of side-to-side movement made straight",
    "height against the up-down path",
    "width against the side-to-side path",
    "height against the overall size",
    "few strokes and turns (higher is fewer)",
    "size against the path length",
    "where the side-to-side turns lie",
    "duration",
    "pen-down share and early side-to-side turns",
    "how early strokes and turns come",
    "width against the path, times duration",
    "straight up-down movement against its time",
};

}  // namespace scrivtools
