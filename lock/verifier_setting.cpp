#include "lock/verifier_setting.h"

#include "lock/settings_store.h"

namespace scrivlock {
namespace {

using platform::RegRoot;
using platform::RegStatus;

constexpr uint32_t kDesigned = 0;
constexpr uint32_t kTrajectory = 1;

enum class WordRead { Ok, Absent, Failed };

WordRead readWord(const char16_t* name, uint32_t& value) {
    platform::RegKey* raw = nullptr;
    const RegStatus opened = platform::RegOpenKey(RegRoot::CurrentUser, kScrivlockKey, &raw);
    if (opened == RegStatus::NotFound) return WordRead::Absent;
    if (opened != RegStatus::Ok) return WordRead::Failed;
    SettingsKey key(raw);
    uint8_t bytes[4] = {};
    uint32_t size = sizeof bytes;
    const RegStatus read = platform::RegReadValue(key.get(), name, nullptr, bytes, &size);
    if (read == RegStatus::NotFound) return WordRead::Absent;
    if (read != RegStatus::Ok || size != sizeof bytes) return WordRead::Failed;
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return WordRead::Ok;
}

bool writeWord(const char16_t* name, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    SettingsKey key = OpenOrCreateSettingsKey(RegRoot::CurrentUser, kScrivlockKey);
    return key &&
           platform::RegWriteValue(key.get(), name, platform::kRegDword, bytes, 4) == RegStatus::Ok;
}

}  // namespace

VerifierChoice ReadVerifierChoice() {
    uint32_t value = 0;
    switch (readWord(kVerifierValue, value)) {
        case WordRead::Absent:
            return VerifierChoice::Designed;
        case WordRead::Failed:
            return VerifierChoice::Unreadable;
        case WordRead::Ok:
            break;
    }
    if (value == kDesigned) return VerifierChoice::Designed;
    if (value == kTrajectory) return VerifierChoice::Trajectory;
    return VerifierChoice::Unreadable;
}

bool WriteVerifierChoice(VerifierChoice choice) {
    if (choice == VerifierChoice::Unreadable) return false;
    return writeWord(kVerifierValue,
                     choice == VerifierChoice::Trajectory ? kTrajectory : kDesigned);
}

bool ReadTrajectoryAdaptation() {
    uint32_t value = 0;
    return readWord(kTrajectoryAdaptValue, value) == WordRead::Ok && value == 1;
}

bool WriteTrajectoryAdaptation(bool on) {
    return writeWord(kTrajectoryAdaptValue, on ? 1 : 0);
}

const char* VerifierName(VerifierChoice choice) {
    switch (choice) {
        case VerifierChoice::Designed:
            return "designed";
        case VerifierChoice::Trajectory:
            return "trajectory";
        default:
            return "unreadable";
    }
}

}  // namespace scrivlock
