// Names of the engine's status codes as the header spells them, for messages.
#pragma once

#include <string>

#include "stylomatch.h"

namespace smcli {

// "VF_RES_FAIL" and so on; "unknown status N" for a code the header does not define.
std::string StatusName(VfStatus status);

// The applet's rule for letting the owner in: a pass verdict on a complete template.
// An exact copy of the template's means is refused as a replay.
bool IsAcceptedVerdict(VfStatus verdict, int signatureCount);

inline constexpr int kCompleteSignatureCount = 3;

}  // namespace smcli
