// The applet's persistent settings in the device registry, and the device identity and
// owner name derived from the hardware identifier. Every operation opens its key, does one
// read, write or delete, and closes it: nothing is cached, so a value written by the setup
// dialog is seen by the next power-on gate in another process. Readers never create keys
// and leave their output untouched on failure; writers create missing keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <vector>

#include "lock/settings_schema.h"
#include "platform/registry.h"
#include "platform/secret.h"

namespace scrivlock {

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

// What a read found: the value, none (a missing key or value, or one the table's rules read as
// missing), or a store that cannot answer (or a value the table counts as such).
enum class StoredValue { Present, Absent, Unreadable };

// A number read by its table entry. `value` is already what the lock goes by: the stored
// number, the entry's default when absent, its stand-in when unreadable. When the entry says
// an unreadable value refuses, the caller must stop on `found == Unreadable`.
struct StoredNumber {
    StoredValue found;
    uint32_t value;
};

// The key an entry lives under on this device (the idle period moved with version 4).
struct ValueLocation {
    platform::RegRoot root;
    const char16_t* key;
};
ValueLocation LocationOf(const schema::Value& entry);

// A dword as the store keeps it: four bytes, little-endian.
uint32_t DwordOf(const uint8_t bytes[4]);
std::vector<uint8_t> DwordBytes(uint32_t value);

// The stored bytes, with the entry's type and size rules applied; `bytes` is left alone
// unless Present.
StoredValue LookUpBytes(const schema::Value& entry, std::vector<uint8_t>& bytes);
// A dword is its four bytes, little-endian; any other type its first byte.
StoredNumber LookUpNumber(const schema::Value& entry);
// Writers create the key; a number is stored in the entry's own type and size.
bool WriteBytes(const schema::Value& entry, const void* data, uint32_t size);
bool WriteNumber(const schema::Value& entry, uint32_t value);
// True also when there was nothing to delete.
bool DeleteStoredValue(const schema::Value& entry);

bool ReadFailCount(uint32_t& count);
StoredValue LookUpFailCount(uint32_t& count);
bool WriteFailCount(uint32_t count);
// One more failure, counted inside the store in one transaction: two gates that count at once
// both count. False when it could not be stored.
bool IncrementFailCount();
bool ReadFailAction(uint32_t& action);
// The action the lock takes: the stored one, else decrement.
uint32_t StoredFailAction();
bool WriteFailAction(uint32_t action);
// Whether the fallback password may open the lock; an unreadable value does not allow it.
bool ReadAllowPassword();
bool WriteAllowPassword(uint32_t allow);
bool ReadIdlePeriod(uint32_t& minutes);
bool WriteIdlePeriod(uint32_t minutes);
// The flag the lock goes by: an unreadable one counts as on.
uint8_t ReadPowerOnFlag();
StoredValue LookUpPowerOnFlag(uint8_t& flag);
bool WritePowerOnFlag(uint8_t flag);
// The stored form of the fallback password, secret as the password is.
StoredValue LookUpPasswordValue(platform::Secret& text);
bool ReadPasswordValue(platform::Secret& text);
bool WritePasswordValue(const platform::Secret& text);
bool DeletePasswordValue();
bool InstallPasswordRedirect();

std::u16string GetDeviceIdentity();
std::u16string GetOwnerName(const std::u16string& identity);

// Key paths and value names live in the schema table; these names stay for the readers that
// open a key themselves.
using schema::kAppletLibraryPath;
using schema::kIdleKeyBeforeVersion4;
using schema::kIdleKeyFromVersion4;
using schema::kOwnerKey;
using schema::kPasswordRedirectKey;
using schema::kScrivlockKey;
inline constexpr const char16_t* kPasswordValue = schema::PasswordValue.name;

}  // namespace scrivlock
