// The shell's view of the device's system password (libsyscore.so, loaded by path from the
// build's library directory or SCRIVLOCK_SYSCORE): is the power-on password active, and does a
// text match it. Any failure to load counts as "no match".
#pragma once

#include <string>

namespace handheld {

enum class PasswordState { Inactive, Active, Unknown };

// Unknown when the library or its function is missing; the caller must then keep the device
// locked.
PasswordState PowerOnPasswordState();

// Tells the libraries the shell loads where the system's core library is (SCRIVLOCK_SYSCORE):
// an installed applet lives in the device's \Windows\ folder, away from the build.
void PublishSystemLibrary();
bool CheckSystemPassword(const std::u16string& password);

}  // namespace handheld
