#include "lock/settings_store.h"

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

constexpr uint32_t kMaxIdentifierSize = 64 * 1024;

StoredValue outcome(RegStatus status) {
    return status == RegStatus::NotFound ? StoredValue::Absent : StoredValue::Unreadable;
}

StoredValue malformed(const schema::Value& entry) {
    return entry.malformed == schema::Malformed::Absent ? StoredValue::Absent
                                                        : StoredValue::Unreadable;
}

// The bool readers: true and `value` set only for a stored value.
bool readStored(const schema::Value& entry, uint32_t& value) {
    const StoredNumber stored = LookUpNumber(entry);
    if (stored.found != StoredValue::Present) return false;
    value = stored.value;
    return true;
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

}  // namespace

uint32_t DwordOf(const uint8_t bytes[4]) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::vector<uint8_t> DwordBytes(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

ValueLocation LocationOf(const schema::Value& entry) {
    if (entry.keyBeforeVersion4 && platform::GetPlatformVersion().major < 4)
        return {RegRoot::CurrentUser, entry.keyBeforeVersion4};
    return {entry.root, entry.key};
}

StoredValue LookUpBytes(const schema::Value& entry, std::vector<uint8_t>& bytes) {
    const ValueLocation where = LocationOf(entry);
    platform::RegKey* opened = nullptr;
    const RegStatus open = platform::RegOpenKey(where.root, where.key, &opened);
    if (open != RegStatus::Ok) return outcome(open);
    const SettingsKey key(opened);
    uint32_t type = 0;
    uint32_t size = 0;
    const RegStatus info = platform::RegQueryValueInfo(key.get(), entry.name, &type, &size);
    if (info != RegStatus::Ok) return outcome(info);
    if (size < entry.minSize || size > entry.maxSize) return malformed(entry);
    if (entry.typeChecked && type != entry.type) return malformed(entry);
    std::vector<uint8_t> buffer(size);
    const RegStatus read =
        platform::RegReadValue(key.get(), entry.name, nullptr, buffer.data(), &size);
    if (read != RegStatus::Ok) return outcome(read);
    buffer.resize(size);
    bytes = std::move(buffer);
    return StoredValue::Present;
}

StoredNumber LookUpNumber(const schema::Value& entry) {
    std::vector<uint8_t> bytes;
    StoredValue found = LookUpBytes(entry, bytes);
    uint32_t number = 0;
    if (found == StoredValue::Present) {
        if (entry.type == platform::kRegDword && bytes.size() == 4)
            number = DwordOf(bytes.data());
        else
            number = bytes.empty() ? 0 : bytes[0];
        if (number > entry.maxNumber) found = malformed(entry);
    }
    switch (found) {
        case StoredValue::Present:
            return {found, number};
        case StoredValue::Absent:
            return {found, entry.absentValue};
        case StoredValue::Unreadable:
            break;
    }
    return {found, entry.unreadableValue};
}

bool WriteBytes(const schema::Value& entry, const void* data, uint32_t size) {
    const ValueLocation where = LocationOf(entry);
    SettingsKey key = OpenOrCreateSettingsKey(where.root, where.key);
    return key &&
           platform::RegWriteValue(key.get(), entry.name, entry.type, data, size) == RegStatus::Ok;
}

bool WriteNumber(const schema::Value& entry, uint32_t value) {
    const std::vector<uint8_t> bytes = DwordBytes(value);
    return WriteBytes(entry, bytes.data(), entry.type == platform::kRegDword ? 4 : 1);
}

bool DeleteStoredValue(const schema::Value& entry) {
    const ValueLocation where = LocationOf(entry);
    platform::RegKey* opened = nullptr;
    const RegStatus open = platform::RegOpenKey(where.root, where.key, &opened);
    if (open == RegStatus::NotFound) return true;
    if (open != RegStatus::Ok) return false;
    const SettingsKey key(opened);
    const RegStatus status = platform::RegDeleteValue(key.get(), entry.name);
    return status == RegStatus::Ok || status == RegStatus::NotFound;
}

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
    const StoredNumber stored = LookUpNumber(schema::FailCount);
    if (stored.found != StoredValue::Unreadable) count = stored.value;
    return stored.found;
}

bool ReadFailCount(uint32_t& count) {
    return readStored(schema::FailCount, count);
}

bool WriteFailCount(uint32_t count) {
    return WriteNumber(schema::FailCount, count);
}

bool IncrementFailCount() {
    SettingsKey key = OpenOrCreateSettingsKey(schema::FailCount.root, schema::FailCount.key);
    return key && platform::RegIncrementByte(key.get(), schema::FailCount.name) == RegStatus::Ok;
}

bool ReadFailAction(uint32_t& action) {
    return readStored(schema::FailActionValue, action);
}

uint32_t StoredFailAction() {
    return LookUpNumber(schema::FailActionValue).value;
}

bool WriteFailAction(uint32_t action) {
    return WriteNumber(schema::FailActionValue, action);
}

bool ReadAllowPassword() {
    return LookUpNumber(schema::AllowPassword).value != 0;
}

bool WriteAllowPassword(uint32_t allow) {
    return WriteNumber(schema::AllowPassword, allow == 1 ? 1 : 0);
}

bool ReadIdlePeriod(uint32_t& minutes) {
    return readStored(schema::IdlePeriod, minutes);
}

bool WriteIdlePeriod(uint32_t minutes) {
    return WriteNumber(schema::IdlePeriod, minutes);
}

StoredValue LookUpPowerOnFlag(uint8_t& flag) {
    const StoredNumber stored = LookUpNumber(schema::PowerOnFlag);
    if (stored.found == StoredValue::Present) flag = static_cast<uint8_t>(stored.value);
    return stored.found;
}

uint8_t ReadPowerOnFlag() {
    return static_cast<uint8_t>(LookUpNumber(schema::PowerOnFlag).value);
}

bool WritePowerOnFlag(uint8_t flag) {
    return WriteNumber(schema::PowerOnFlag, flag);
}

StoredValue LookUpPasswordValue(platform::Secret& text) {
    std::vector<uint8_t> data;
    const StoredValue found = LookUpBytes(schema::PasswordValue, data);
    if (found != StoredValue::Present) return found;
    platform::Secret result;
    bool ok = true;
    for (size_t i = 0; ok && i + 1 < data.size(); i += 2)
        ok = result.Append(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    platform::WipeBytes(data.data(), data.size());
    // No guarded memory for it: as good as a store that cannot be read.
    if (!ok) return StoredValue::Unreadable;
    text = std::move(result);
    return found;
}

bool ReadPasswordValue(platform::Secret& text) {
    return LookUpPasswordValue(text) == StoredValue::Present;
}

bool WritePasswordValue(const platform::Secret& text) {
    const platform::SecretBytes bytes = platform::SecretUtf16Le(text);
    if (bytes.size() != 2 * text.size()) return false;
    return WriteBytes(schema::PasswordValue, bytes.c_str(), static_cast<uint32_t>(bytes.size()));
}

bool DeletePasswordValue() {
    SettingsKey key = OpenSettingsKey(schema::PasswordValue.root, schema::PasswordValue.key);
    return key && platform::RegDeleteValue(key.get(), schema::PasswordValue.name) == RegStatus::Ok;
}

bool InstallPasswordRedirect() {
    const std::vector<uint8_t> bytes = utf16Bytes(kAppletLibraryPath, true);
    return WriteBytes(schema::Redirect, bytes.data(), static_cast<uint32_t>(bytes.size()));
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
