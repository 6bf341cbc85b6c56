// Power events of the emulated device: the power-off key, the reboot request and the
// "clean start" marker that makes the next restart a hard reset. The device's shell listens
// for the events in its own process, where the applet that sends them runs too; with nobody
// listening an event has no effect. The clean-start marker is kept in the device root, so
// that a restart after a crash still erases the device.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

inline constexpr uint8_t kPowerOffKey = 0xDF;

enum class PowerEvent { PowerKeyDown, PowerKeyUp, Reboot };

using PowerListener = std::function<void(PowerEvent)>;
int AddPowerListener(PowerListener listener);  // returns an id for RemovePowerListener
void RemovePowerListener(int id);

// A key press or release of the device's keyboard; only the power-off key has an effect.
void KeyEvent(uint8_t virtualKey, bool keyUp);
// The reboot control call (kIoctlReboot) lands here.
void RequestReboot();

// The next restart erases the object store and the registry of this device.
bool MarkCleanStart();
bool CleanStartMarked();

// The shell's restart: a hard reset when a clean start is marked (the marker is cleared).
// Returns false when the reset could not be completed.
bool RestartDevice();

}  // namespace platform
