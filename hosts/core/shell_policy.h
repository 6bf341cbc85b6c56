// The shell's registry settings: how long the device may stay off before the power-on
// password is asked for ("ActivePeriod", minutes, under the key the platform version selects)
// and which library answers the power-on password prompt ("Redirect"); what the shell tells of
// the lock's own settings, read as its gate reads them; and the two values of the lock's owner
// that keep the device locked: the power-on password flag ("PowrPass") and whether the password
// may unlock the device ("AllowPassword").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lock/settings_schema.h"

namespace handheld {

// Used when "ActivePeriod" is missing or not a 32-bit number; the setup shows the same.
inline constexpr uint32_t kDefaultActivePeriodMinutes = scrivlock::schema::IdlePeriod.absentValue;
// The applet's place on the device, which "Redirect" names.
inline constexpr const char16_t* kAppletDevicePath = scrivlock::schema::kAppletLibraryPath;

// 0 when the registry cannot be read: a failed read never lets a power-off skip the gate.
uint32_t ActivePeriodMinutes();
bool WriteActivePeriod(uint32_t minutes);

// Whether the power-on password is due after the device was off for offMs milliseconds:
// strictly more than the idle period.
bool IdlePeriodExceeded(uint64_t offMs, uint32_t periodMinutes);

// The "Redirect" text (without its terminator); nullopt when absent or not a string.
std::optional<std::u16string> ReadRedirect();
bool WriteRedirect(std::u16string_view devicePath);
bool DeleteRedirect();
// "Redirect" names the signature lock's applet.
bool RedirectsToApplet();

// What the lock does after three wrong signatures ("Reset", as the gate reads it: 0, absent or
// unreadable decrement, 2 hard reset, any other value resets).
enum class LockAction { Decrement, Reset, HardReset };
LockAction LockFailAction();
// Whether the fallback password may open the lock ("AllowPassword", as the gate reads it).
bool LockAllowsPassword();

// The power-on password flag ("PowrPass") as the lock goes by it: unreadable counts as set.
bool PowerOnFlagSet();

}  // namespace handheld
