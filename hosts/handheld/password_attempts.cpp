#include "hosts/handheld/password_attempts.h"

#include <algorithm>
#include <limits>

#include "lock/settings_schema.h"
#include "platform/registry.h"

namespace handheld {
namespace {

namespace schema = scrivlock::schema;
constexpr const char16_t* kKey = schema::PasswordFailures.key;
constexpr const char16_t* kValue = schema::PasswordFailures.name;
constexpr uint32_t kRecordSize = schema::PasswordFailures.maxSize;

// Index: wrong guesses so far; beyond the table every guess waits an hour.
constexpr uint32_t kWaits[] = {0, 0, 0, 0, 0, 30, 60, 300, 900};
constexpr uint32_t kLongestWait = 3600;
constexpr uint32_t kLongestWaitCount = 9;
constexpr int64_t kMsPerSecond = 1000;
// How far the wait runs down between two writes of the record.
constexpr int64_t kStoreEverySeconds = 10;

}  // namespace

std::optional<PasswordFailures> ReadPasswordFailures() {
    platform::RegKey* key = nullptr;
    const platform::RegStatus opened =
        platform::RegOpenKey(schema::PasswordFailures.root, kKey, &key);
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
        return PasswordFailures{kLongestWaitCount, int64_t{kLongestWait} * kMsPerSecond};
    PasswordFailures failures;
    for (int i = 3; i >= 0; --i)
        failures.count = failures.count << 8 | data[i];
    uint64_t wait = 0;
    for (int i = 11; i >= 4; --i)
        wait = wait << 8 | data[i];
    const uint64_t earned = uint64_t{WaitAfterFailures(failures.count)} * kMsPerSecond;
    failures.waitMs = static_cast<int64_t>(std::min(wait, earned));
    return failures;
}

bool WritePasswordFailures(const PasswordFailures& failures) {
    uint8_t data[kRecordSize];
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<uint8_t>(failures.count >> (8 * i));
    const auto wait = static_cast<uint64_t>(std::max<int64_t>(0, failures.waitMs));
    for (int i = 0; i < 8; ++i)
        data[4 + i] = static_cast<uint8_t>(wait >> (8 * i));
    platform::RegKey* key = nullptr;
    if (platform::RegCreateKey(schema::PasswordFailures.root, kKey, &key) !=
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

PasswordFailures AfterWrongGuess(const PasswordFailures& failures) {
    const uint32_t count = failures.count + (failures.count < UINT32_MAX ? 1u : 0u);
    return {count, int64_t{WaitAfterFailures(count)} * kMsPerSecond};
}

bool RunDown(PasswordFailures& failures, uint32_t elapsedMs) {
    if (failures.waitMs <= 0) return false;
    const int64_t before = SecondsToWait(failures);
    failures.waitMs = std::max<int64_t>(0, failures.waitMs - elapsedMs);
    const int64_t after = SecondsToWait(failures);
    return after == 0 || before / kStoreEverySeconds != after / kStoreEverySeconds;
}

int64_t SecondsToWait(const PasswordFailures& failures) {
    return failures.waitMs <= 0 ? 0 : (failures.waitMs + kMsPerSecond - 1) / kMsPerSecond;
}

}  // namespace handheld
