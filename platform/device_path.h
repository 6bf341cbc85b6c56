// Device paths in the system's own form ("\Windows\param.txt") and where they live on the
// host. A device path never leaves the device root: ".." and "." components, host path
// separators, NUL, empty components and symbolic links inside the root are refused.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Fills `hostPath` (ROOT/Windows/param.txt) and creates the root if needed. False with
// `error` set for a refused path or when there is no usable root.
bool ResolveDevicePath(std::u16string_view devicePath, std::string& hostPath,
                       std::string* error = nullptr);

}  // namespace platform
