// The lock's fail count as the registry holds it (HKCU ControlPanel\Scrivlock "C", one byte),
// read from outside the applet, as a test of a host sees it; 0 when it cannot be read.
#pragma once

#include <cstdint>

#include "lock/settings_schema.h"
#include "platform/registry.h"

namespace scriv::testlock {

inline uint32_t StoredFailCount() {
    platform::RegKey* key = nullptr;
    if (platform::RegOpenKey(platform::RegRoot::CurrentUser, scrivlock::schema::kScrivlockKey,
                             &key) != platform::RegStatus::Ok)
        return 0;
    uint8_t value = 0;
    uint32_t size = 1;
    uint32_t type = 0;
    platform::RegReadValue(key, scrivlock::schema::FailCount.name, &type, &value, &size);
    platform::RegCloseKey(key);
    return value;
}

// Stores a count as the gate does (one binary byte), for a test that starts part-way.
inline bool WriteStoredFailCount(uint8_t count) {
    platform::RegKey* key = nullptr;
    if (platform::RegCreateKey(platform::RegRoot::CurrentUser, scrivlock::schema::kScrivlockKey,
                               &key) != platform::RegStatus::Ok)
        return false;
    const bool written =
        platform::RegWriteValue(key, scrivlock::schema::FailCount.name, platform::kRegBinary,
                                &count, 1) == platform::RegStatus::Ok;
    platform::RegCloseKey(key);
    return written;
}

}  // namespace scriv::testlock
