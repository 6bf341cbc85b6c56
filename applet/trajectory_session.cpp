// Stand-in until the trajectory library is merged: a reference is the samples themselves.
#include "applet/trajectory_session.h"

#include <cstring>

namespace scrivlock {

bool MakeTrajectoryReference(const PenSample* samples, uint32_t count,
                             std::vector<uint8_t>& reference) {
    if (!samples || count < 2) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
    reference.assign(bytes, bytes + count * sizeof(PenSample));
    return true;
}

bool ComputeTrajectorySpread(TrajectoryReferences& refs) {
    if (refs.enrolled.size() + refs.adapted.size() < 2) return false;
    refs.ap = 1.0;
    return true;
}

TrajectoryScore ScoreTrajectory(const PenSample* samples, uint32_t count,
                                const TrajectoryReferences& refs) {
    TrajectoryScore out;
    std::vector<uint8_t> mine;
    if (!MakeTrajectoryReference(samples, count, mine)) return out;
    out.scored = true;
    out.score = 10.0;
    for (const auto& r : refs.enrolled)
        if (r == mine) out.score = 0.0;
    out.accepted = out.score <= 1.9;
    out.wellInside = out.score <= 1.0;
    return out;
}

}  // namespace scrivlock
