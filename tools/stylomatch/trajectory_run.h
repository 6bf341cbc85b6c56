// The trajectory verifier (libstylotrace) driven as the gate drives it: reference images
// from the enrollment signatures, their `ap`, a score and its verdict per signature.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stylomatch.h"
#include "stylotrace.h"

namespace smcli {

using ReferenceImage = std::vector<uint8_t>;

struct ReferenceSet {
    double ap = 0;
    std::vector<ReferenceImage> images;  // enrollment references first, then adapted ones
    uint32_t enrolled = 0;               // how many of the images came from enrollment
};

// The image of one signature; the status on failure (`image` then empty).
TrStatus MakeReferenceImage(const std::vector<PenSample>& samples, int32_t source,
                            ReferenceImage& image);

// References and ap from the enrollment signatures, all from one source. On failure
// `failedAt` names the signature that could not be used (-1 for the set as a whole).
TrStatus EnrollReferences(const std::vector<std::vector<PenSample>>& signatures, int32_t source,
                          ReferenceSet& set, int& failedAt);

// The score of `probe` against every image of `set`.
TrStatus ScoreAgainst(const ReferenceSet& set, const ReferenceImage& probe, double& score);

// Adaptation as the gate does it, by the applet's own rule: `probe` becomes the newest
// adapted reference, the oldest giving way once the gate's limit
// (scrivlock::kMaxAdaptedReferences) is reached; the enrollment references and ap stay.
void AdaptReferences(ReferenceSet& set, const ReferenceImage& probe);

// The shipped rule with a threshold of the caller's: accept at or below `theta`; adapt at
// or below the smaller of `theta` and TR_ADAPT_LIMIT.
inline bool AcceptedAt(double score, double theta) {
    return score <= theta;
}
inline bool AdaptsAt(double score, double theta) {
    return score <= theta && score <= TR_ADAPT_LIMIT;
}

// "TR_BAD_SIGNATURE" and so on.
std::string TrajectoryStatusName(TrStatus status);

}  // namespace smcli
