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

template <typename Listener>
struct Listeners {
    int nextId = 1;
    std::map<int, Listener> byId;

    int Add(Listener listener) {
        const int id = nextId++;
        byId.emplace(id, std::move(listener));
        return id;
    }
    // A listener may add or remove listeners while it is told.
    template <typename... Args>
    void Tell(Args... args) {
        std::vector<Listener> targets;
        for (const auto& [id, listener] : byId)
            targets.push_back(listener);
        for (const auto& listener : targets)
            listener(args...);
    }
};

Listeners<PowerListener>& listeners() {
    static Listeners<PowerListener> instance;
    return instance;
}

Listeners<PowerOnListener>& powerOnListeners() {
    static Listeners<PowerOnListener> instance;
    return instance;
}

bool& powerOffPending() {
    static bool pending = false;
    return pending;
}

std::string rootFile(const char* name) {
    const std::string root = EnsureDeviceRoot();
    return root.empty() ? std::string() : DeviceFile(root, name);
}

}  // namespace

int AddPowerListener(PowerListener listener) {
    return listeners().Add(std::move(listener));
}

void RemovePowerListener(int id) {
    listeners().byId.erase(id);
}

void KeyEvent(uint8_t virtualKey, bool keyUp) {
    if (virtualKey != kPowerOffKey) return;
    // Pending before the shell hears it: a shell that switches on again at once ends it.
    if (keyUp) powerOffPending() = true;
    listeners().Tell(keyUp ? PowerEvent::PowerKeyUp : PowerEvent::PowerKeyDown);
}

void RequestPowerOff() {
    KeyEvent(kPowerOffKey, false);
    KeyEvent(kPowerOffKey, true);
}

void RequestReboot() {
    listeners().Tell(PowerEvent::Reboot);
}

void NotifyPoweredOn() {
    powerOffPending() = false;
    powerOnListeners().Tell();
}

bool PowerOffPending() {
    return powerOffPending();
}

int AddPowerOnListener(PowerOnListener listener) {
    return powerOnListeners().Add(std::move(listener));
}

void RemovePowerOnListener(int id) {
    powerOnListeners().byId.erase(id);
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
    if (!EraseDevice()) return false;
    unlink(rootFile(kCleanStartName).c_str());
    markedInProcess().clear();
    return true;
}

}  // namespace platform
