// The test driver's clock. The driver's own framework copy always follows it; other copies in
// the process (a loaded applet library links its own framework and platform layer) follow it
// only while the driver shares it. A copy re-checks at the start of every modal loop.
#pragma once

#include <cstdint>

namespace framework::detail {

// This copy's driver clock; null: none. Returns the one set before.
const uint32_t* SetLocalTestClock(const uint32_t* now);
// The clock other copies follow; null: none. Returns the one shared before.
const uint32_t* ShareTestClock(const uint32_t* now);
// Points this copy's platform::TickCount at the test clock in force, or back at the real one.
void FollowTestClock();

}  // namespace framework::detail
