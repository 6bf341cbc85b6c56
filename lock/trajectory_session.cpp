#include "lock/trajectory_session.h"

#include "stylotrace.h"

namespace scrivlock {
namespace {

static_assert(kMaxReferenceBytes == TR_REFERENCE_MAX_SIZE);
static_assert(kMaxEnrolledReferences + kMaxAdaptedReferences <= TR_MAX_REFERENCES);

// The library is given no capture source: the pen kind is not known alike on every path
// (the desktop lock hands every grabbed pen over as a mouse), and a source the library
// refuses would lock the owner out where nothing changed. The references file keeps the
// kind, and the owner's own test says "enroll again" when it changed.
constexpr int32_t kSource = TR_SOURCE_UNKNOWN;

struct Images {
    const uint8_t* data[TR_MAX_REFERENCES];
    uint32_t sizes[TR_MAX_REFERENCES];
    uint32_t count = 0;
    void add(const std::vector<std::vector<uint8_t>>& list) {
        for (const std::vector<uint8_t>& image : list) {
            if (count == TR_MAX_REFERENCES) return;
            data[count] = image.data();
            sizes[count] = static_cast<uint32_t>(image.size());
            ++count;
        }
    }
};

}  // namespace

bool MakeTrajectoryReference(const PenSample* samples, uint32_t count,
                             std::vector<uint8_t>& reference) {
    uint8_t image[TR_REFERENCE_MAX_SIZE];
    uint32_t size = 0;
    if (trMakeReference(samples, count, kSource, image, sizeof image, &size) != TR_OK ||
        size > sizeof image)
        return false;
    reference.assign(image, image + size);
    return true;
}

bool ComputeTrajectorySpread(TrajectoryReferences& refs) {
    // ap stays what the enrollment gave: adapted references never move the owner's scale.
    Images images;
    images.add(refs.enrolled);
    double ap = 0.0;
    if (trAverageDistance(images.data, images.sizes, images.count, &ap) != TR_OK) return false;
    refs.ap = ap;
    return true;
}

TrajectoryScore ScoreTrajectory(const PenSample* samples, uint32_t count,
                                const TrajectoryReferences& refs) {
    TrajectoryScore out;
    std::vector<uint8_t> probe;
    if (!MakeTrajectoryReference(samples, count, probe)) return out;
    // No hand writes the same samples twice: a copy of a stored reference is a replay of the
    // file, as an exact copy is for the engine.
    for (const auto* list : {&refs.enrolled, &refs.adapted})
        for (const std::vector<uint8_t>& image : *list)
            if (image == probe) {
                out.scored = true;
                out.exactCopy = true;
                return out;
            }
    Images images;
    images.add(refs.enrolled);
    images.add(refs.adapted);
    double score = 0.0;
    int32_t verdict = TR_REJECT;
    if (trScore(probe.data(), static_cast<uint32_t>(probe.size()), images.data, images.sizes,
                images.count, refs.ap, &score) != TR_OK ||
        trJudge(score, &verdict) != TR_OK)
        return out;
    out.scored = true;
    out.score = score;
    out.accepted = verdict == TR_ACCEPT || verdict == TR_ACCEPT_ADAPT;
    out.wellInside = verdict == TR_ACCEPT_ADAPT;
    return out;
}

}  // namespace scrivlock
