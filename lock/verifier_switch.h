// Switching the verifier that judges: only to one whose enrollment is complete, so that a
// switch never leaves the owner before a lock that cannot recognise them.
#pragma once

#include <string>

#include "lock/verifier_setting.h"

namespace scrivlock {

// The designed engine: a template file that reads and holds a complete template. The
// trajectory verifier: a references file that reads as this owner's.
bool VerifierEnrolled(VerifierChoice choice, const std::u16string& ownerName);

enum class SwitchResult { Switched, EnrollAgain, NotWritten };

SwitchResult SwitchVerifier(VerifierChoice choice, const std::u16string& ownerName);

inline constexpr char kEnrollAgain[] = "enroll again";

}  // namespace scrivlock
