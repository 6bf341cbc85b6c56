#include "platform/device_option.h"

#include <string_view>

#include "platform/device_root.h"

namespace platform {

DeviceOption TakeDeviceOption(int argc, char** argv, int& i, std::string* error) {
    constexpr std::string_view kName = "--device";
    const std::string_view arg = argv[i];
    std::string dir;
    if (arg == kName) {
        if (i + 1 >= argc) {
            if (error) *error = "--device needs a directory";
            return DeviceOption::Invalid;
        }
        dir = argv[++i];
    } else if (arg.size() > kName.size() && arg.starts_with(kName) && arg[kName.size()] == '=') {
        dir = arg.substr(kName.size() + 1);
    } else {
        return DeviceOption::Other;
    }
    if (!SetDeviceRoot(dir)) {
        if (error) *error = "cannot use '" + dir + "' as the device root";
        return DeviceOption::Invalid;
    }
    return DeviceOption::Taken;
}

}  // namespace platform
