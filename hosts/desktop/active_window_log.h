// Which of the applet's windows is in front on a device screen, logged as it changes
// ("<program>: active '<caption>' <class>"), for whoever reads the log and for the tests,
// which drive the programs from outside.
#pragma once

namespace framework {
class DeviceScreen;
}

namespace desktop {

void LogActiveWindow(framework::DeviceScreen& screen, const char* program);

}  // namespace desktop
