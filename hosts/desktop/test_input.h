// What this build of the module lets tests do. Fixed when it is compiled: the release module
// refuses every XTEST device and ends the session with loginctl, whatever its environment says,
// because xsecurelock hands the module the environment of the desktop session, which any
// program of that session can shape. The test build (auth_scrivlock in the test tree, never
// installed) takes XTEST input and may replace the session's end with a command of the test.
#pragma once

#include <string>

namespace desktop {

bool TestInputAllowed();
// "loginctl" (terminate-session), or in the test build $SCRIVLOCK_TEST_END_SESSION when set.
std::string EndSessionCommand();

}  // namespace desktop
