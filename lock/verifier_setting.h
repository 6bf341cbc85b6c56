// Which verifier's verdict releases the device, and whether the trajectory verifier adapts:
// two values in the applet's key HKCU\ControlPanel\Scrivlock (docs/references-file.md).
//   "Verifier"        dword: 0 the designed engine, 1 the trajectory verifier; absent: 0
//   "TrajectoryAdapt" dword: 1 a passing unlock well inside the threshold refreshes the
//                     oldest adapted reference; anything else or absent: off
// A "Verifier" value that exists but cannot be read as one of these, or a store that cannot
// be read, is Unreadable: no verdict is given then (the account is faulty), so a damaged or
// edited value never hands the lock to the weaker verifier.
#pragma once

#include "lock/settings_schema.h"

namespace scrivlock {

enum class VerifierChoice { Designed, Trajectory, Unreadable };

inline constexpr const char16_t* kVerifierValue = schema::Verifier.name;
inline constexpr const char16_t* kTrajectoryAdaptValue = schema::TrajectoryAdapt.name;

VerifierChoice ReadVerifierChoice();
// Designed or Trajectory; false when nothing was written.
bool WriteVerifierChoice(VerifierChoice choice);
bool ReadTrajectoryAdaptation();
bool WriteTrajectoryAdaptation(bool on);

// "designed", "trajectory", "unreadable".
const char* VerifierName(VerifierChoice choice);

}  // namespace scrivlock
