#include "lock/trajectory_verdict.h"

#include "lock/trajectory_session.h"

namespace scrivlock {

bool VerdictSource::Prepare(const std::u16string& ownerName) {
    m_owner = ownerName;
    m_choice = ReadVerifierChoice();
    if (m_choice == VerifierChoice::Unreadable) return false;
    if (m_choice == VerifierChoice::Designed) return true;
    return ReadReferencesFile(m_refs, ownerName);
}

bool VerdictSource::TrajectoryRecognises(const PenSample* samples, uint32_t count, bool mayAdapt) {
    if (m_choice != VerifierChoice::Trajectory) return false;
    const TrajectoryScore result = ScoreTrajectory(samples, count, m_refs);
    if (!result.scored || !result.accepted) return false;
    if (mayAdapt && result.wellInside && ReadTrajectoryAdaptation()) {
        TrajectoryReferences adapted = m_refs;
        std::vector<uint8_t> reference;
        if (MakeTrajectoryReference(samples, count, reference)) {
            AddAdaptedReference(adapted, std::move(reference));
            // ap stays as enrolled. Like the template, a file that cannot be written keeps
            // the old references.
            if (WriteReferencesFile(adapted, m_owner)) m_refs = std::move(adapted);
        }
    }
    return true;
}

bool VerdictSource::CaptureSourceChanged(CaptureSource source) const {
    return m_choice == VerifierChoice::Trajectory && m_refs.source != CaptureSource::Unknown &&
           source != CaptureSource::Unknown && source != m_refs.source;
}

}  // namespace scrivlock
