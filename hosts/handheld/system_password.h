// The shell's view of the device's system password (libsyscore.so, loaded by path from
// SCRIVLOCK_SYSCORE, else from beside the platform library, as the applet loads it): is the
// power-on password active, and does a text match it. Any failure to load counts as "no match".
#pragma once

#include <string>

namespace handheld {

enum class PasswordState { Inactive, Active, Unknown };

// Unknown when the library or its function is missing; the caller must then keep the device
// locked.
PasswordState PowerOnPasswordState();

bool CheckSystemPassword(const std::u16string& password);

}  // namespace handheld
