// Waiting for a switched-off device to run again: the first pen or key input that arrives
// on this thread is the touch that woke the device and is swallowed, not delivered.
#pragma once

namespace scrivlock {

// Runs the thread's events until that first input; returns at once without an application.
void WaitUntilDeviceRuns();

}  // namespace scrivlock
