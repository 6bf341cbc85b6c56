// What kind of pen wrote a signature. The trajectory verifier is tuned on one capture path: a
// mouse's coalesced moves and a stylus at its own rate give different trajectories of the same
// hand, so the references remember theirs and a change asks the owner to enroll again.
#pragma once

#include <cstdint>

namespace scrivlock {

enum class CaptureSource : uint8_t { Unknown = 0, Mouse = 1, Touch = 2, Stylus = 3 };

// "mouse", "touch", "stylus", "unknown".
const char* CaptureSourceName(CaptureSource source);

}  // namespace scrivlock
