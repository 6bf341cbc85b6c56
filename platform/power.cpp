#include "platform/power.h"

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/device_files.h"
#include "platform/device_root.h"
#include "platform/hard_reset.h"

namespace platform {
namespace {

struct Listeners {
    int nextId = 1;
    std::map<int, PowerListener> byId;
};

Listeners& listeners() {
    static Listeners instance;
    return instance;
}

std::string rootFile(const char* name) {
    const std::string root = EnsureDeviceRoot();
    return root.empty() ? std::string() : DeviceFile(root, name);
}

void deliver(PowerEvent event) {
    std::vector<PowerListener> targets;
    for (const auto& [id, listener] : listeners().byId)
        targets.push_back(listener);
    for (const auto& listener : targets)
        listener(event);
}

}  // namespace

int AddPowerListener(PowerListener listener) {
    const int id = listeners().nextId++;
    listeners().byId.emplace(id, std::move(listener));
    return id;
}

void RemovePowerListener(int id) {
    listeners().byId.erase(id);
}

void KeyEvent(uint8_t virtualKey, bool keyUp) {
    if (virtualKey != kPowerOffKey) return;
    deliver(keyUp ? PowerEvent::PowerKeyUp : PowerEvent::PowerKeyDown);
}

void RequestReboot() {
    deliver(PowerEvent::Reboot);
}

namespace {

// A mark that could not be written (full disk, failing fsync) still holds for the restart this
// process makes: a hard reset that cannot be marked must not turn into a plain reboot, which
// would come back to the same three failures and ask for the hard reset again, forever.
// The root it was marked for: a process may move to another device.
std::string& markedInProcess() {
    static std::string root;
    return root;
}

}  // namespace

bool MarkCleanStart() {
    markedInProcess() = EnsureDeviceRoot();
    const std::string file = rootFile(kCleanStartName);
    return !file.empty() && WriteFileAtomically(file, "clean\n", 0600);
}

bool CleanStartMarked() {
    if (!markedInProcess().empty() && markedInProcess() == EnsureDeviceRoot()) return true;
    const std::string file = rootFile(kCleanStartName);
    return !file.empty() && access(file.c_str(), F_OK) == 0;
}

bool RestartDevice() {
    if (!CleanStartMarked()) return true;
    if (!HardResetDevice()) return false;
    unlink(rootFile(kCleanStartName).c_str());
    markedInProcess().clear();
    return true;
}

}  // namespace platform
