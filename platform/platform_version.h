// The platform version of the emulated device (major.minor.build), a device setting kept
// in "platform.version" in the device root; 5.0.0 when absent or unreadable.
#pragma once

#include <cstdint>

namespace platform {

struct PlatformVersion {
    uint32_t major;
    uint32_t minor;
    uint32_t build;
};

PlatformVersion GetPlatformVersion();
bool SetPlatformVersion(const PlatformVersion& version);

}  // namespace platform
