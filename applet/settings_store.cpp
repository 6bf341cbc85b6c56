#include "applet/settings_store.h"

#include <vector>

#include "platform/hal.h"
#include "platform/last_error.h"
#include "platform/platform_version.h"

namespace scrivlock {

using platform::RegRoot;
using platform::RegStatus;

const IdlePeriod IdlePeriodTable[kIdlePeriodCount] = {
    {0, u"0 minutes"},   {1, u"1 minutes"},   {5, u"5 minutes"},
    {15, u"15 minutes"}, {30, u"30 minutes"}, {60, u"1 hour"},
    {120, u"2 hours"},   {720, u"12 hours"},  {1440, u"24 hours"},
};

namespace {

constexpr uint32_t kMaxVariableSize = 1000;
constexpr uint32_t kMinPasswordSize = 16;
constexpr uint32_t kMaxIdentifierSize = 64 * 1024;

StoredValue outcome(RegStatus status) {
    return status == RegStatus::NotFound ? StoredValue::Absent : StoredValue::Unreadable;
}

// Fixed-size values are sized first, then read.
StoredValue lookUpSized(RegRoot root, const char16_t* path, const char16_t* name, uint32_t minSize,
                        uint32_t maxSize, std::vector<uint8_t>& data) {
    platform::RegKey* opened = nullptr;
    const RegStatus open = platform::RegOpenKey(root, path, &opened);
    if (open != RegStatus::Ok) return outcome(open);
    const SettingsKey key(opened);
    uint32_t size = 0;
    const RegStatus info = platform::RegQueryValueInfo(key.get(), name, nullptr, &size);
    if (info != RegStatus::Ok) return outcome(info);
    if (size < minSize || size > maxSize) return StoredValue::Absent;
    std::vector<uint8_t> buffer(size);
    const RegStatus read = platform::RegReadValue(key.get(), name, nullptr, buffer.data(), &size);
    if (read != RegStatus::Ok) return outcome(read);
    buffer.resize(size);
    data = std::move(buffer);
    return StoredValue::Present;
}

bool readSized(RegRoot root, const char16_t* path, const char16_t* name, uint32_t minSize,
               uint32_t maxSize, std::vector<uint8_t>& data) {
    return lookUpSized(root, path, name, minSize, maxSize, data) == StoredValue::Present;
}

// Read into a 4-byte buffer; anything else than 4 bytes does not count as read.
bool readWord(RegRoot root, const char16_t* path, const char16_t* name, uint32_t& value) {
    SettingsKey key = OpenSettingsKey(root, path);
    if (!key) return false;
    uint8_t buffer[4] = {};
    uint32_t size = sizeof buffer;
    if (platform::RegReadValue(key.get(), name, nullptr, buffer, &size) != RegStatus::Ok ||
        size != sizeof buffer)
        return false;
    value = static_cast<uint32_t>(buffer[0]) | static_cast<uint32_t>(buffer[1]) << 8 |
            static_cast<uint32_t>(buffer[2]) << 16 | static_cast<uint32_t>(buffer[3]) << 24;
    return true;
}

bool write(RegRoot root, const char16_t* path, const char16_t* name, uint32_t type,
           const void* data, uint32_t size) {
    SettingsKey key = OpenOrCreateSettingsKey(root, path);
    return key && platform::RegWriteValue(key.get(), name, type, data, size) == RegStatus::Ok;
}

bool writeByte(RegRoot root, const char16_t* path, const char16_t* name, uint8_t value) {
    return write(root, path, name, platform::kRegBinary, &value, 1);
}

bool writeWord(RegRoot root, const char16_t* path, const char16_t* name, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return write(root, path, name, platform::kRegDword, bytes, 4);
}

std::vector<uint8_t> utf16Bytes(const std::u16string& text, bool withTerminator) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    if (withTerminator) bytes.insert(bytes.end(), 2, 0);
    return bytes;
}

struct IdleKey {
    RegRoot root;
    const char16_t* path;
};

IdleKey idlePeriodKey() {
    if (platform::GetPlatformVersion().major < 4)
        return {RegRoot::CurrentUser, kIdleKeyBeforeVersion4};
    return {RegRoot::LocalMachine, kIdleKeyFromVersion4};
}

}  // namespace

SettingsKey OpenSettingsKey(RegRoot root, const char16_t* path) {
    platform::RegKey* key = nullptr;
    if (platform::RegOpenKey(root, path, &key) != RegStatus::Ok) return nullptr;
    return SettingsKey(key);
}

SettingsKey OpenOrCreateSettingsKey(RegRoot root, const char16_t* path) {
    if (SettingsKey key = OpenSettingsKey(root, path)) return key;
    platform::RegKey* key = nullptr;
    if (platform::RegCreateKey(root, path, &key) != RegStatus::Ok) return nullptr;
    return SettingsKey(key);
}

StoredValue LookUpFailCount(uint32_t& count) {
    std::vector<uint8_t> data;
    const StoredValue found = lookUpSized(RegRoot::CurrentUser, kScrivlockKey, u"C", 1, 1, data);
    if (found == StoredValue::Present) count = data[0];
    return found;
}

bool ReadFailCount(uint32_t& count) {
    return LookUpFailCount(count) == StoredValue::Present;
}

bool WriteFailCount(uint32_t count) {
    return writeByte(RegRoot::CurrentUser, kScrivlockKey, u"C", static_cast<uint8_t>(count));
}

bool IncrementFailCount() {
    SettingsKey key = OpenOrCreateSettingsKey(RegRoot::CurrentUser, kScrivlockKey);
    return key && platform::RegIncrementByte(key.get(), u"C") == RegStatus::Ok;
}

bool ReadFailAction(uint32_t& action) {
    std::vector<uint8_t> data;
    if (!readSized(RegRoot::CurrentUser, kScrivlockKey, u"Reset", 1, 1, data)) return false;
    action = data[0];
    return true;
}

bool WriteFailAction(uint32_t action) {
    return writeByte(RegRoot::CurrentUser, kScrivlockKey, u"Reset", static_cast<uint8_t>(action));
}

bool ReadAllowPassword() {
    uint32_t value = 1;
    if (!readWord(RegRoot::CurrentUser, kScrivlockKey, u"AllowPassword", value)) return true;
    return value != 0;
}

bool WriteAllowPassword(uint32_t allow) {
    return writeWord(RegRoot::CurrentUser, kScrivlockKey, u"AllowPassword", allow == 1 ? 1 : 0);
}

bool ReadIdlePeriod(uint32_t& minutes) {
    const IdleKey key = idlePeriodKey();
    return readWord(key.root, key.path, u"ActivePeriod", minutes);
}

bool WriteIdlePeriod(uint32_t minutes) {
    const IdleKey key = idlePeriodKey();
    return writeWord(key.root, key.path, u"ActivePeriod", minutes);
}

StoredValue LookUpPowerOnFlag(uint8_t& flag) {
    std::vector<uint8_t> data;
    const StoredValue found =
        lookUpSized(RegRoot::CurrentUser, kOwnerKey, u"PowrPass", 1, kMaxVariableSize, data);
    if (found == StoredValue::Present) flag = data[0];
    return found;
}

uint8_t ReadPowerOnFlag() {
    uint8_t flag = 0;
    LookUpPowerOnFlag(flag);
    return flag;
}

bool WritePowerOnFlag(uint8_t flag) {
    return writeByte(RegRoot::CurrentUser, kOwnerKey, u"PowrPass", flag);
}

bool ReadPasswordValue(platform::Secret& text) {
    std::vector<uint8_t> data;
    if (!readSized(RegRoot::CurrentUser, kScrivlockKey, kPasswordValue, kMinPasswordSize,
                   kMaxVariableSize, data))
        return false;
    platform::Secret result;
    bool ok = true;
    for (size_t i = 0; ok && i + 1 < data.size(); i += 2)
        ok = result.Append(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    platform::WipeBytes(data.data(), data.size());
    if (!ok) return false;
    text = std::move(result);
    return true;
}

bool WritePasswordValue(const platform::Secret& text) {
    const platform::SecretBytes bytes = platform::SecretUtf16Le(text);
    if (bytes.size() != 2 * text.size()) return false;
    return write(RegRoot::CurrentUser, kScrivlockKey, kPasswordValue, platform::kRegString,
                 bytes.c_str(), static_cast<uint32_t>(bytes.size()));
}

bool DeletePasswordValue() {
    SettingsKey key = OpenSettingsKey(RegRoot::CurrentUser, kScrivlockKey);
    return key && platform::RegDeleteValue(key.get(), kPasswordValue) == RegStatus::Ok;
}

bool InstallPasswordRedirect() {
    const std::vector<uint8_t> bytes = utf16Bytes(kAppletLibraryPath, true);
    return write(RegRoot::LocalMachine, kPasswordRedirectKey, u"Redirect", platform::kRegString,
                 bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::u16string GetDeviceIdentity() {
    constexpr uint32_t kFirstSize = 256;
    std::vector<uint8_t> buffer(kFirstSize, 0);
    uint32_t returned = 0;
    bool ok = platform::KernelIoControl(platform::kIoctlGetDeviceId, nullptr, 0, buffer.data(),
                                        kFirstSize, &returned);
    if (!ok) {
        if (platform::GetLastError() != platform::kErrorInsufficientBuffer) return FallbackIdentity;
        // The identifier structure begins with its own total size.
        const uint32_t needed = static_cast<uint32_t>(buffer[0]) | buffer[1] << 8 |
                                buffer[2] << 16 | static_cast<uint32_t>(buffer[3]) << 24;
        // A size no identifier has is a failed query, not a reason to allocate gigabytes.
        if (needed > kMaxIdentifierSize) return FallbackIdentity;
        buffer.assign(needed, 0);
        ok = platform::KernelIoControl(platform::kIoctlGetDeviceId, nullptr, 0, buffer.data(),
                                       needed, &returned);
        if (!ok) return FallbackIdentity;
    }
    if (returned > buffer.size()) returned = static_cast<uint32_t>(buffer.size());

    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string hex;
    for (uint32_t i = 0; i < returned; ++i) {
        hex += kHex[buffer[i] >> 4];
        hex += kHex[buffer[i] & 0xF];
    }
    auto slice = [&hex](size_t from, size_t count) {
        return from >= hex.size() ? std::u16string() : hex.substr(from, count);
    };
    return slice(40, 16) + slice(56, 4) + slice(64, 12);
}

std::u16string GetOwnerName(const std::u16string& identity) {
    return identity.substr(0, 16);
}

}  // namespace scrivlock
