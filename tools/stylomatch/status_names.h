// Names of the engine's status codes as the header spells them, for messages.
#pragma once

#include <string>

#include "stylomatch.h"

namespace smcli {

// "VF_RES_FAIL" and so on; "unknown status N" for a code the header does not define.
std::string StatusName(VfStatus status);

}  // namespace smcli
