// The hardware-abstraction control call of the device's kernel.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr uint32_t kIoctlGetDeviceId = 0x01010054;  // output: the device identifier
inline constexpr uint32_t kIoctlReboot = 0x0101003C;       // restarts the device

// False with GetLastError() set on failure (kErrorNotSupported for an unknown code).
// `returned` (may be null) receives the number of bytes written to `out`.
bool KernelIoControl(uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                     uint32_t* returned);

}  // namespace platform
