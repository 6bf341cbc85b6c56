// The desktop's hard reset: Scrivlock's device root is erased (its object store, registry and
// system password, nothing outside it), then the desktop session ends (loginctl
// terminate-session), and unsaved work with it. The owner is told so where they choose it.
#pragma once

#include <string>

namespace desktop {

// `command` is "loginctl" (terminate-session $XDG_SESSION_ID) or, in the test build, a
// program of the test that gets the same arguments after its name.
void EraseDeviceAndEndSession(const std::string& command);

}  // namespace desktop
