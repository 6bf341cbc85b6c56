#include "lock/trajectory_enrollment.h"

#include "lock/trajectory_session.h"

namespace scrivlock {

void TrajectoryEnrollment::Restart() {
    m_refs = TrajectoryReferences{};
}

void TrajectoryEnrollment::Add(const PenSample* samples, uint32_t count, CaptureSource source) {
    if (m_refs.enrolled.size() >= kMaxEnrolledReferences) return;
    std::vector<uint8_t> reference;
    if (!MakeTrajectoryReference(samples, count, reference)) return;
    // The first signature names the pen of the whole enrollment.
    if (m_refs.enrolled.empty()) m_refs.source = source;
    m_refs.enrolled.push_back(std::move(reference));
}

bool TrajectoryEnrollment::Write(const std::u16string& ownerName) const {
    TrajectoryReferences refs = m_refs;
    if (!ComputeTrajectorySpread(refs)) return false;
    return WriteReferencesFile(refs, ownerName);
}

}  // namespace scrivlock
