// The calling thread's last platform error code, as the device's kernel keeps it.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr uint32_t kErrorFileNotFound = 2;
inline constexpr uint32_t kErrorInvalidData = 13;
inline constexpr uint32_t kErrorNotSupported = 50;
inline constexpr uint32_t kErrorInvalidParameter = 87;
inline constexpr uint32_t kErrorInsufficientBuffer = 122;

uint32_t GetLastError();
void SetLastError(uint32_t code);

}  // namespace platform
