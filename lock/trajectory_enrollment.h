// The trajectory verifier's share of an enrollment: every signature the owner writes in the
// passes, the shape pass included, becomes a reference; a weak sign starts them over with
// the engine's template. Only a completed enrollment writes them, and it writes them before
// the template, so an aborted one leaves the old references file as it was.
#pragma once

#include <cstdint>

#include "lock/references_file.h"
#include "stylomatch.h"

namespace scrivlock {

class TrajectoryEnrollment {
  public:
    // Forgets the signatures so far (a new enrollment, or the owner's new sign after a weak
    // one).
    void Restart();
    // One more signature of the enrollment; one the verifier cannot take is left out.
    void Add(const PenSample* samples, uint32_t count, CaptureSource source);
    // The references of this enrollment (no adapted ones) into the owner's file; false when
    // they cannot be made (fewer than two) or nothing was written.
    bool Write(const std::u16string& ownerName) const;
    size_t Count() const { return m_refs.enrolled.size(); }

  private:
    TrajectoryReferences m_refs;
};

}  // namespace scrivlock
