// Whose verdict releases the device at a verification. With the designed engine chosen it is
// the engine's, as always; with the trajectory verifier chosen the engine still runs (its
// template adapts, its trace is written) but only the trajectory verifier's score decides.
// Its references are read before anything is judged: a missing, cut, damaged or foreign file
// and a setting that cannot be read make the account faulty, never a fall-back to the other
// verifier.
#pragma once

#include <cstdint>
#include <string>

#include "lock/references_file.h"
#include "lock/verifier_setting.h"
#include "stylomatch.h"

namespace scrivlock {

class VerdictSource {
  public:
    // Reads the setting and, for the trajectory verifier, the owner's references. False when
    // no verdict can be given: the account is faulty.
    bool Prepare(const std::u16string& ownerName);
    bool TrajectoryJudges() const { return m_choice == VerifierChoice::Trajectory; }

    // The trajectory verifier's verdict on the signature. With adaptation switched on and
    // `mayAdapt`, a pass well inside the threshold becomes the newest adapted reference in
    // place of the oldest; the enrolled ones stay.
    bool TrajectoryRecognises(const PenSample* samples, uint32_t count, bool mayAdapt);

    // The references were written with another kind of pen than `source`: the owner should
    // enroll again with the pen they use now.
    bool CaptureSourceChanged(CaptureSource source) const;
    CaptureSource EnrolledSource() const { return m_refs.source; }

  private:
    VerifierChoice m_choice = VerifierChoice::Unreadable;
    std::u16string m_owner;
    TrajectoryReferences m_refs;
};

}  // namespace scrivlock
