#include "hosts/core/shell_policy.h"

#include <vector>

#include "lock/settings_store.h"

namespace handheld {
namespace {

using scrivlock::StoredValue;
namespace schema = scrivlock::schema;

std::vector<uint8_t> Utf16Bytes(std::u16string_view text) {
    std::vector<uint8_t> data;
    for (char16_t c : text) {
        data.push_back(static_cast<uint8_t>(c));
        data.push_back(static_cast<uint8_t>(c >> 8));
    }
    data.push_back(0);  // stored with its terminator
    data.push_back(0);
    return data;
}

}  // namespace

uint32_t ActivePeriodMinutes() {
    return scrivlock::LookUpNumber(schema::IdlePeriod).value;
}

bool WriteActivePeriod(uint32_t minutes) {
    return scrivlock::WriteNumber(schema::IdlePeriod, minutes);
}

bool IdlePeriodExceeded(uint64_t offMs, uint32_t periodMinutes) {
    return offMs > static_cast<uint64_t>(periodMinutes) * 60000u;
}

std::optional<std::u16string> ReadRedirect() {
    std::vector<uint8_t> data;
    if (scrivlock::LookUpBytes(schema::Redirect, data) != StoredValue::Present ||
        data.size() % 2 != 0)
        return std::nullopt;
    std::u16string text;
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (c == 0) break;
        text += c;
    }
    return text;
}

bool WriteRedirect(std::u16string_view devicePath) {
    const std::vector<uint8_t> data = Utf16Bytes(devicePath);
    return scrivlock::WriteBytes(schema::Redirect, data.data(), static_cast<uint32_t>(data.size()));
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
    const uint32_t action = scrivlock::StoredFailAction();
    if (action == scrivlock::FailActionDecrement) return LockAction::Decrement;
    return action == scrivlock::FailActionHardReset ? LockAction::HardReset : LockAction::Reset;
}

bool LockAllowsPassword() {
    return scrivlock::ReadAllowPassword();
}

bool DeleteRedirect() {
    return scrivlock::DeleteStoredValue(schema::Redirect);
}

bool PowerOnFlagSet() {
    return scrivlock::ReadPowerOnFlag() != 0;
}

}  // namespace handheld
