// The applet's persistent settings in the device registry, and the device identity and
// owner name derived from the hardware identifier. Every operation opens its key, does one
// read, write or delete, and closes it: nothing is cached, so a value written by the setup
// dialog is seen by the next power-on gate in another process. Readers never create keys
// and leave their output untouched on failure; writers create missing keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/registry.h"
#include "platform/secret.h"

namespace scrivlock {

enum FailAction : uint8_t {
    FailActionDecrement = 0,  // store the count less one, then power down
    FailActionReset = 1,      // store a count of 0, then power down
    FailActionHardReset = 2,  // hard-reset the device
};

struct IdlePeriod {
    uint32_t minutes;
    const char16_t* text;  // what the setup dialog's combo box shows
};
inline constexpr size_t kIdlePeriodCount = 9;
extern const IdlePeriod IdlePeriodTable[kIdlePeriodCount];

// Keys the stored password and names the template file on devices whose identifier cannot
// be read. Never change it: stored passwords and template files depend on it.
inline constexpr char16_t FallbackIdentity[] = u"SCRIVLOCK7Q4M2X9K6B3T8V5N1R0H4D7W2P6J";
static_assert(sizeof(FallbackIdentity) / sizeof(char16_t) == 38, "37 characters");

struct KeyCloser {
    void operator()(platform::RegKey* key) const { platform::RegCloseKey(key); }
};
using SettingsKey = std::unique_ptr<platform::RegKey, KeyCloser>;

// Opens an existing key; null when it is missing or cannot be opened.
SettingsKey OpenSettingsKey(platform::RegRoot root, const char16_t* path);
// Opens the key, creating it when it is missing; null when that fails.
SettingsKey OpenOrCreateSettingsKey(platform::RegRoot root, const char16_t* path);

// What a read found. A value of the wrong size is absent; a store that cannot be read is not.
enum class StoredValue { Present, Absent, Unreadable };

bool ReadFailCount(uint32_t& count);
StoredValue LookUpFailCount(uint32_t& count);
bool WriteFailCount(uint32_t count);
// One more failure, counted inside the store in one transaction: two gates that count at once
// both count. False when it could not be stored.
bool IncrementFailCount();
bool ReadFailAction(uint32_t& action);
bool WriteFailAction(uint32_t action);
bool ReadAllowPassword();
bool WriteAllowPassword(uint32_t allow);
bool ReadIdlePeriod(uint32_t& minutes);
bool WriteIdlePeriod(uint32_t minutes);
uint8_t ReadPowerOnFlag();
StoredValue LookUpPowerOnFlag(uint8_t& flag);
bool WritePowerOnFlag(uint8_t flag);
// The stored form of the fallback password, secret as the password is.
bool ReadPasswordValue(platform::Secret& text);
bool WritePasswordValue(const platform::Secret& text);
bool DeletePasswordValue();
bool InstallPasswordRedirect();

std::u16string GetDeviceIdentity();
std::u16string GetOwnerName(const std::u16string& identity);

// Key paths and value names, for the tools that show them.
inline constexpr char16_t kScrivlockKey[] = u"ControlPanel\\Scrivlock";
inline constexpr char16_t kOwnerKey[] = u"ControlPanel\\Owner";
inline constexpr char16_t kPasswordRedirectKey[] = u"ControlPanel\\Password";
inline constexpr char16_t kIdleKeyBeforeVersion4[] =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Shell";
inline constexpr char16_t kIdleKeyFromVersion4[] = u"Security\\Policies\\Shell";
inline constexpr char16_t kPasswordValue[] = u"Password";
inline constexpr char16_t kAppletLibraryPath[] = u"\\Windows\\Scrivlock.cpl";

}  // namespace scrivlock
