// The trajectory verifier as the applet drives it: one signature's stored reference, the
// spread `ap` of an owner's references, and a signature's score against them with the
// verifier's threshold. The capture dialog and scrivctl go through here.
#pragma once

#include <cstdint>
#include <vector>

#include "lock/references_file.h"
#include "stylomatch.h"

namespace scrivlock {

// The stored form of the signature; false (and `reference` unchanged) when the verifier
// cannot take it.
bool MakeTrajectoryReference(const PenSample* samples, uint32_t count,
                             std::vector<uint8_t>& reference);

// `ap` of the enrolled references into refs.ap; false when it cannot be computed (fewer
// than two, or refused), refs.ap then unchanged.
bool ComputeTrajectorySpread(TrajectoryReferences& refs);

struct TrajectoryScore {
    bool scored = false;      // false: the verifier refused the signature or the references
    bool accepted = false;    // at or inside the threshold
    bool wellInside = false;  // inside enough to become an adapted reference
    bool exactCopy = false;   // the very image of a stored reference: a replay, never accepted
    double score = 0.0;
};

TrajectoryScore ScoreTrajectory(const PenSample* samples, uint32_t count,
                                const TrajectoryReferences& refs);

}  // namespace scrivlock
