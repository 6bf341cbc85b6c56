// The hard reset of the emulated device: erases its object store, its registry and the
// system password of this device root, and nothing outside it. The device's hardware
// settings (platform version, identifier override) stay.
#pragma once

namespace platform {

// The erase of a hard reset; false when something of it stayed.
bool EraseDevice();

}  // namespace platform
