#include "hosts/core/shell_policy.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/platform_version.h"
#include "platform/registry.h"

namespace handheld {
namespace {

using platform::RegKey;
using platform::RegRoot;
using platform::RegStatus;

struct KeyCloser {
    void operator()(RegKey* key) const { platform::RegCloseKey(key); }
};
using Key = std::unique_ptr<RegKey, KeyCloser>;

Key Open(RegRoot root, std::u16string_view path, bool create) {
    RegKey* key = nullptr;
    const RegStatus status =
        create ? platform::RegCreateKey(root, path, &key) : platform::RegOpenKey(root, path, &key);
    return Key(status == RegStatus::Ok ? key : nullptr);
}

// One value's bytes: nullopt for a store that cannot be read, an empty vector for a missing
// key or value.
std::optional<std::vector<uint8_t>> ReadBytes(RegRoot root, std::u16string_view path,
                                              std::u16string_view name, uint32_t limit) {
    RegKey* raw = nullptr;
    const RegStatus opened = platform::RegOpenKey(root, path, &raw);
    if (opened == RegStatus::NotFound) return std::vector<uint8_t>{};
    if (opened != RegStatus::Ok) return std::nullopt;
    Key key(raw);
    uint32_t type = 0;
    uint32_t size = 0;
    const RegStatus info = platform::RegQueryValueInfo(key.get(), name, &type, &size);
    if (info == RegStatus::NotFound) return std::vector<uint8_t>{};
    if (info != RegStatus::Ok) return std::nullopt;
    if (size == 0 || size > limit) return std::vector<uint8_t>{};
    std::vector<uint8_t> data(size);
    if (platform::RegReadValue(key.get(), name, &type, data.data(), &size) != RegStatus::Ok)
        return std::nullopt;
    return data;
}

struct IdleKey {
    RegRoot root;
    const char16_t* path;
};

constexpr char16_t kLockKey[] = u"ControlPanel\\Scrivlock";

IdleKey IdlePeriodKey() {
    if (platform::GetPlatformVersion().major < 4)
        return {RegRoot::CurrentUser,
                u"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Shell"};
    return {RegRoot::LocalMachine, u"Security\\Policies\\Shell"};
}

}  // namespace

uint32_t ActivePeriodMinutes() {
    const IdleKey where = IdlePeriodKey();
    const std::optional<std::vector<uint8_t>> data =
        ReadBytes(where.root, where.path, u"ActivePeriod", 4);
    // A period that cannot be read is none: every power-on asks.
    if (!data) return 0;
    if (data->size() != 4) return kDefaultActivePeriodMinutes;
    const std::vector<uint8_t>& d = *data;
    return static_cast<uint32_t>(d[0]) | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24;
}

bool WriteActivePeriod(uint32_t minutes) {
    const IdleKey where = IdlePeriodKey();
    Key key = Open(where.root, where.path, true);
    const uint8_t data[4] = {static_cast<uint8_t>(minutes), static_cast<uint8_t>(minutes >> 8),
                             static_cast<uint8_t>(minutes >> 16),
                             static_cast<uint8_t>(minutes >> 24)};
    return key && platform::RegWriteValue(key.get(), u"ActivePeriod", platform::kRegDword, data,
                                          sizeof data) == RegStatus::Ok;
}

bool IdlePeriodExceeded(uint64_t offMs, uint32_t periodMinutes) {
    return offMs > static_cast<uint64_t>(periodMinutes) * 60000u;
}

std::optional<std::u16string> ReadRedirect() {
    Key key = Open(RegRoot::LocalMachine, kRedirectKey, false);
    if (!key) return std::nullopt;
    uint32_t type = 0;
    uint32_t size = 0;
    if (platform::RegQueryValueInfo(key.get(), kRedirectValue, &type, &size) != RegStatus::Ok ||
        type != platform::kRegString || size == 0 || size % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> data(size);
    if (platform::RegReadValue(key.get(), kRedirectValue, &type, data.data(), &size) !=
        RegStatus::Ok)
        return std::nullopt;
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (c == 0) break;
        text += c;
    }
    return text;
}

bool WriteRedirect(std::u16string_view devicePath) {
    Key key = Open(RegRoot::LocalMachine, kRedirectKey, true);
    if (!key) return false;
    std::vector<uint8_t> data;
    for (char16_t c : devicePath) {
        data.push_back(static_cast<uint8_t>(c));
        data.push_back(static_cast<uint8_t>(c >> 8));
    }
    data.push_back(0);  // stored with its terminator
    data.push_back(0);
    return platform::RegWriteValue(key.get(), kRedirectValue, platform::kRegString, data.data(),
                                   static_cast<uint32_t>(data.size())) == RegStatus::Ok;
}

bool RedirectsToApplet() {
    const std::optional<std::u16string> redirect = ReadRedirect();
    if (!redirect || redirect->size() != std::char_traits<char16_t>::length(kAppletDevicePath))
        return false;
    // Device paths do not tell upper from lower case.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (size_t i = 0; i < redirect->size(); ++i)
        if (lower((*redirect)[i]) != lower(kAppletDevicePath[i])) return false;
    return true;
}

LockAction LockFailAction() {
    Key key = Open(RegRoot::CurrentUser, kLockKey, false);
    uint32_t type = 0;
    uint32_t size = 0;
    uint8_t value = 0;
    if (!key || platform::RegQueryValueInfo(key.get(), u"Reset", &type, &size) != RegStatus::Ok ||
        size != 1 ||
        platform::RegReadValue(key.get(), u"Reset", &type, &value, &size) != RegStatus::Ok)
        return LockAction::Decrement;
    if (value == 0) return LockAction::Decrement;
    return value == 2 ? LockAction::HardReset : LockAction::Reset;
}

bool LockAllowsPassword() {
    return ReadAllowPassword().value_or(true);
}

bool DeleteRedirect() {
    Key key = Open(RegRoot::LocalMachine, kRedirectKey, false);
    if (!key) return true;
    const RegStatus status = platform::RegDeleteValue(key.get(), kRedirectValue);
    return status == RegStatus::Ok || status == RegStatus::NotFound;
}

std::optional<bool> ReadPowerOnFlag() {
    const auto data = ReadBytes(RegRoot::CurrentUser, u"ControlPanel\\Owner", u"PowrPass", 1000);
    if (!data) return std::nullopt;
    return !data->empty() && data->front() != 0;
}

std::optional<bool> ReadAllowPassword() {
    const auto data = ReadBytes(RegRoot::CurrentUser, kLockKey, u"AllowPassword", 4);
    if (!data) return std::nullopt;
    if (data->size() != 4) return true;
    return (*data)[0] != 0 || (*data)[1] != 0 || (*data)[2] != 0 || (*data)[3] != 0;
}

}  // namespace handheld
