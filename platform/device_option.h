// The --device option every program takes: "--device DIR" or "--device=DIR" makes DIR this
// process's device root (SetDeviceRoot).
#pragma once

#include <string>

namespace platform {

enum class DeviceOption {
    Other,    // argv[i] is not the option
    Taken,    // the device root is set; i is at the option's last word
    Invalid,  // no directory after it, or one that cannot be the root; `error` says which
};

DeviceOption TakeDeviceOption(int argc, char** argv, int& i, std::string* error);

}  // namespace platform
