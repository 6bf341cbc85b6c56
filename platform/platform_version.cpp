#include "platform/platform_version.h"

#include <cstdio>
#include <string>

#include "platform/atomic_file.h"
#include "platform/device_files.h"
#include "platform/device_root.h"

namespace platform {

PlatformVersion GetPlatformVersion() {
    PlatformVersion version{5, 0, 0};
    const std::string root = DeviceRoot();
    std::string text;
    if (root.empty() || !ReadWholeFile(DeviceFile(root, kPlatformVersionName), 256, text))
        return version;
    unsigned major = 0, minor = 0, build = 0;
    char rest = 0;
    const int n = std::sscanf(text.c_str(), "%u.%u.%u %c", &major, &minor, &build, &rest);
    if (n == 2 || n == 3) version = {major, minor, n == 3 ? build : 0};
    return version;
}

bool SetPlatformVersion(const PlatformVersion& version) {
    const std::string root = EnsureDeviceRoot();
    if (root.empty()) return false;
    const std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) +
                             "." + std::to_string(version.build) + "\n";
    return WriteFileAtomically(DeviceFile(root, kPlatformVersionName), text, 0600);
}

}  // namespace platform
