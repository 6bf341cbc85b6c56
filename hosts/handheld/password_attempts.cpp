#include "hosts/handheld/password_attempts.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "platform/clock.h"
#include "platform/registry.h"

namespace handheld {
namespace {

constexpr char16_t kKey[] = u"Software\\Handheld";
constexpr char16_t kValue[] = u"PasswordFailures";
constexpr uint32_t kRecordSize = 12;

// Index: wrong guesses so far; beyond the table every guess waits an hour.
constexpr uint32_t kWaits[] = {0, 0, 0, 0, 0, 30, 60, 300, 900};
constexpr uint32_t kLongestWait = 3600;
constexpr uint32_t kLongestWaitCount = 9;

}  // namespace

std::optional<PasswordFailures> ReadPasswordFailures() {
    platform::RegKey* key = nullptr;
    const platform::RegStatus opened =
        platform::RegOpenKey(platform::RegRoot::LocalMachine, kKey, &key);
    if (opened == platform::RegStatus::NotFound) return PasswordFailures{};
    if (opened != platform::RegStatus::Ok) return std::nullopt;
    uint8_t data[kRecordSize] = {};
    uint32_t size = sizeof data;
    uint32_t type = 0;
    const platform::RegStatus read = platform::RegReadValue(key, kValue, &type, data, &size);
    platform::RegCloseKey(key);
    if (read == platform::RegStatus::NotFound) return PasswordFailures{};
    if (read == platform::RegStatus::StoreError) return std::nullopt;
    if (read != platform::RegStatus::Ok || size != kRecordSize)
        return PasswordFailures{kLongestWaitCount, DeviceClockSeconds()};
    PasswordFailures failures;
    for (int i = 3; i >= 0; --i)
        failures.count = failures.count << 8 | data[i];
    uint64_t last = 0;
    for (int i = 11; i >= 4; --i)
        last = last << 8 | data[i];
    failures.last = static_cast<int64_t>(last);
    return failures;
}

bool WritePasswordFailures(const PasswordFailures& failures) {
    uint8_t data[kRecordSize];
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<uint8_t>(failures.count >> (8 * i));
    const auto last = static_cast<uint64_t>(failures.last);
    for (int i = 0; i < 8; ++i)
        data[4 + i] = static_cast<uint8_t>(last >> (8 * i));
    platform::RegKey* key = nullptr;
    if (platform::RegCreateKey(platform::RegRoot::LocalMachine, kKey, &key) !=
        platform::RegStatus::Ok)
        return false;
    const bool ok = platform::RegWriteValue(key, kValue, platform::kRegBinary, data, sizeof data) ==
                    platform::RegStatus::Ok;
    platform::RegCloseKey(key);
    return ok;
}

uint32_t WaitAfterFailures(uint32_t count) {
    return count < std::size(kWaits) ? kWaits[count] : kLongestWait;
}

int64_t DeviceClockSeconds() {
    const platform::LocalTime t = platform::CurrentLocalTime();
    tm parts{};
    parts.tm_year = t.year - 1900;
    parts.tm_mon = t.month - 1;
    parts.tm_mday = t.day;
    parts.tm_hour = t.hour;
    parts.tm_min = t.minute;
    parts.tm_sec = t.second;
    return static_cast<int64_t>(timegm(&parts));
}

int64_t SecondsToWait(const PasswordFailures& failures, int64_t now) {
    const int64_t end = failures.last + WaitAfterFailures(failures.count);
    return std::max<int64_t>(0, end - std::max(now, failures.last));
}

bool ClampToClock(PasswordFailures& failures, int64_t now) {
    if (failures.last <= now) return false;
    failures.last = now;
    return true;
}

}  // namespace handheld
