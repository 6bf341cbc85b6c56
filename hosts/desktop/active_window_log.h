// Which of the applet's windows is in front on a device screen, logged as it changes
// ("<program>: active '<caption>' <class>") when the program is verbose (verbose_log.h), for
// the tests, which drive the programs from outside.
#pragma once

namespace framework {
class DeviceScreen;
}

namespace desktop {

void LogActiveWindow(framework::DeviceScreen& screen, const char* program);

}  // namespace desktop
