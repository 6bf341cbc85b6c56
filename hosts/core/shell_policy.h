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

namespace handheld {

// Used when "ActivePeriod" is missing or not a 32-bit number; the setup shows the same.
inline constexpr uint32_t kDefaultActivePeriodMinutes = 60;
// The applet's place on the device and the value that points the shell at it.
inline constexpr char16_t kAppletDevicePath[] = u"\\Windows\\Scrivlock.cpl";
inline constexpr char16_t kRedirectKey[] = u"ControlPanel\\Password";
inline constexpr char16_t kRedirectValue[] = u"Redirect";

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

// What the lock does after three wrong signatures ("Reset", one byte: 0 or absent decrement,
// 1 reset, 2 hard reset; any other value resets).
enum class LockAction { Decrement, Reset, HardReset };
LockAction LockFailAction();
// Whether the fallback password may open the lock ("AllowPassword": unless it holds 0).
bool LockAllowsPassword();

// HKCU ControlPanel\Owner "PowrPass": true when its first byte is not 0 (1 to 1000 bytes);
// false when absent. nullopt when the registry cannot be read.
std::optional<bool> ReadPowerOnFlag();
// HKCU ControlPanel\Scrivlock "AllowPassword": false only when it is a 32-bit 0, as the applet
// reads it. nullopt when the registry cannot be read.
std::optional<bool> ReadAllowPassword();

}  // namespace handheld
