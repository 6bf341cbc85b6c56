// The files the device keeps in its root, beside the object store "Windows".
#pragma once

namespace platform {

inline constexpr const char* kObjectStoreDir = "Windows";
inline constexpr const char* kRegistryStoreName = "registry.db";  // plus -wal and -shm
inline constexpr const char* kSystemPasswordName = "syspassword";
inline constexpr const char* kSystemPasswordLockName = "syspassword.lock";
inline constexpr const char* kCleanStartName = "clean-start";
// Hardware settings of the emulated device; a hard reset keeps them.
inline constexpr const char* kPlatformVersionName = "platform.version";
inline constexpr const char* kIdentifierOverrideName = "device-id.override";
// The device's own identifier, fixed when the root is first made (hex of its bytes).
inline constexpr const char* kDeviceIdentifierName = "device-id";

}  // namespace platform
