// Installing the applet on the device: the built library becomes \Windows\Scrivlock.cpl and the
// "Redirect" value points the shell's power-on password prompt at it. A new device (or one after
// a hard reset) gets it on its first start; after an uninstall it stays off until installed.
#pragma once

#include <string>

namespace handheld {

enum class InstallState { New, Installed, Uninstalled };

InstallState CurrentInstallState();
bool InstallApplet(std::string* error);
bool UninstallApplet(std::string* error);
// First start: installs. Installed: refreshes the device's copy when the build's library
// changed. Uninstalled: nothing. False with `error` when installing failed.
bool InstallOnStart(std::string* error);

}  // namespace handheld
