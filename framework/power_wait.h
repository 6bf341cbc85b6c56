// The wait of code that switched the device off (the power-on gate) until it runs again.
#pragma once

namespace framework {

// Blocks, running the event loop, while a power-off is pending (platform::PowerOffPending),
// that is until the shell notifies that the device was switched on (platform::NotifyPoweredOn);
// returns at once when none is pending. Input never ends the wait and is never taken from
// anyone. timeoutMs < 0 waits for ever; false when the time ran out first. An application that
// quits under the wait ends the program there, as under a dialog (kAbandonedModalExitStatus):
// the waiting code must not go on as if the device ran.
bool WaitUntilPoweredOn(int timeoutMs = -1);

}  // namespace framework
