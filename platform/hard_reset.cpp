#include "platform/hard_reset.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/device_files.h"
#include "platform/device_root.h"

namespace platform {

bool EraseDevice() {
    const std::string root = EnsureDeviceRoot();
    if (root.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    bool ok = true;
    // remove_all removes links themselves and never follows them out of the root.
    fs::remove_all(fs::path(DeviceFile(root, kObjectStoreDir)), ec);
    ok = ok && !ec;
    const std::string registry = DeviceFile(root, kRegistryStoreName);
    for (const std::string& file :
         {registry, registry + "-wal", registry + "-shm", DeviceFile(root, kSystemPasswordName)}) {
        fs::remove(fs::path(file), ec);
        ok = ok && !ec;
    }
    // The object store comes back empty.
    return !EnsureDeviceRoot().empty() && ok;
}

}  // namespace platform
