// What this build of the module lets tests do. Fixed when it is compiled: the release module
// refuses every XTEST device and ends the session with loginctl, whatever its environment says,
// because xsecurelock hands the module the environment of the desktop session, which any
// program of that session can shape. The test build (auth_scrivlock in the test tree, never
// installed) takes XTEST input and may replace the session's end with a command of the test
// and the minute of the lockout's wait with $SCRIVLOCK_TEST_LOCKOUT_MINUTE_MS, and may act as
// on a server without RECORD ($SCRIVLOCK_TEST_NO_RECORD; Xvfb cannot drop RECORD and keep
// XTEST), and may stop itself between the gate's lockout and its record
// ($SCRIVLOCK_TEST_STOP_AT_LOCKOUT, for a test to kill it there).
#pragma once

#include <cstdint>
#include <string>

namespace desktop {

bool TestInputAllowed();
// "loginctl" (terminate-session), or in the test build $SCRIVLOCK_TEST_END_SESSION when set.
std::string EndSessionCommand();
// The length of a minute in the lockout wait's schedule, in ms.
uint64_t LockoutMinuteMs();
// Whether the module acts as on an X server without RECORD: never in the release build.
bool ActAsWithoutRecord();
// Whether the module stops (SIGSTOP) after a lockout, before its wait is recorded: never in the
// release build.
bool StopsAtTheLockout();

}  // namespace desktop
