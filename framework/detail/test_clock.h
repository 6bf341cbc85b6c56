// The test driver's clock, seen by every framework copy of the process: each copy points its
// own platform clock at it while a driver runs (a loaded applet library has its own copy of
// the platform layer too).
#pragma once

#include <cstdint>

namespace framework::detail {

// Null ends the test clock. Returns the clock published before.
const uint32_t* PublishTestClock(const uint32_t* now);
// Makes this copy's platform::TickCount follow the published clock, or the real one again.
// Every modal loop starts with it, so a copy follows from its first dialog on.
void FollowTestClock();

}  // namespace framework::detail
