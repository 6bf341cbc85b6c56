// The shell's view of the device's system password (libsyscore.so, loaded from beside the
// platform library, as the applet loads it; platform/library_dir.h): is the
// power-on password active, and does a text match it. Any failure to load counts as "no match".
//
// The lock is on when any stored state says so: the system password is active, or the
// registry's power-on flag ("PowrPass", which the applet writes together with the system
// password) is set. A state that cannot be read counts as on. A device starts unlocked only
// when the system password reads as off and the flag as off.
#pragma once

#include <string>

#include "platform/secret.h"

namespace handheld {

enum class PasswordState {
    Inactive,  // off, and the registry agrees
    Active,
    Unknown,  // the library or its function is missing
    Damaged,  // the system password's state cannot be read
    Missing,  // the system password is off or gone while the power-on flag says on
};

// Every state but Inactive keeps the device locked at power-on.
PasswordState PowerOnPasswordState();
// What the shell says about a state that keeps the device locked although nothing may check
// its password (Damaged, Missing); empty for the others.
std::u16string PasswordStateProblem(PasswordState state);

bool CheckSystemPassword(const platform::Secret& password);
// A password is set (it may be switched off); false too when nothing can be read.
bool SystemPasswordSet();

// Once the power-on prompt has recognised the owner and returned `recognised`, while the
// system password is Damaged or Missing: writes it afresh from that text, active when the
// power-on flag is set (or cannot be read). A lock that is on needs a text to restore from.
// True when the system password was restored. The shell's own prompt never gets here: nothing
// checks what is typed into it.
bool RestoreSystemPassword(const platform::Secret& recognised);

}  // namespace handheld
