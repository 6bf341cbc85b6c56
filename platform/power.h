// The power of the emulated device: the power-off key, the reboot request, the shell's notice
// that the device runs again, and the "clean start" marker that makes the next restart a hard
// reset. The device's shell listens for the requests in its own process, where the applet that
// sends them runs too; with nobody listening a request has no effect. Whoever asked for the
// power-off waits for the shell's notice (framework::WaitUntilPoweredOn), never for input.
// The clean-start marker is kept in the device root, so that a restart after a crash still
// erases the device.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

inline constexpr uint8_t kPowerOffKey = 0xDF;

enum class PowerEvent { PowerKeyDown, PowerKeyUp, Reboot };

using PowerListener = std::function<void(PowerEvent)>;
int AddPowerListener(PowerListener listener);  // returns an id for RemovePowerListener
void RemovePowerListener(int id);

// A key press or release of the device's keyboard; only the power-off key has an effect: its
// release asks the shell to switch the device off.
void KeyEvent(uint8_t virtualKey, bool keyUp);
// The power-off key pressed and released, as the device's own button sends it. The device goes
// off once the shell acts on it; until the shell notifies that it runs again, a power-off is
// pending.
void RequestPowerOff();
// The reboot control call (kIoctlReboot) lands here.
void RequestReboot();

// The shell: the device was switched on. Ends the pending power-off and tells every power-on
// listener, in the order they came.
void NotifyPoweredOn();
// A power-off was asked for and the device has not been switched on since.
bool PowerOffPending();
using PowerOnListener = std::function<void()>;
int AddPowerOnListener(PowerOnListener listener);  // returns an id for RemovePowerOnListener
void RemovePowerOnListener(int id);

// The next restart erases the object store and the registry of this device.
bool MarkCleanStart();
bool CleanStartMarked();

// The shell's restart: a hard reset when a clean start is marked (the marker is cleared).
// Returns false when the reset could not be completed.
bool RestartDevice();

}  // namespace platform
