// The device root: one directory that is the whole device (object store, registry store,
// device settings). Every library in a process, and every child it starts, must agree on
// it, so the one source of truth is the SCRIVLOCK_DEVICE environment variable.
#pragma once

#include <string>

namespace platform {

// The default device folders: the desktop lock's and the handheld emulator's, kept apart so
// that trying the emulator never touches the lock's enrollment.
inline constexpr char kDesktopDeviceName[] = "device";
inline constexpr char kHandheldDeviceName[] = "handheld";

// SCRIVLOCK_DEVICE when set, else $XDG_DATA_HOME/scrivlock/device, else
// ~/.local/share/scrivlock/device. Empty when none of them can be formed.
std::string DeviceRoot();

// $XDG_DATA_HOME/scrivlock/NAME, else ~/.local/share/scrivlock/NAME; empty when neither can be
// formed.
std::string DataHomeDevice(const char* name);

// Where SCRIVLOCK_DEVICE is not set, makes DataHomeDevice(name) this process's device root.
bool UseDefaultDevice(const char* name);

// Makes `dir` (made absolute) the device root of this process and its children.
bool SetDeviceRoot(const std::string& dir);

// The root when it exists as a directory; else an empty text with `error` saying which root
// is missing. Commands that only use a device call this first: a mistyped path must not
// become a new device.
std::string ExistingDeviceRoot(std::string* error = nullptr);

// Creates the root (mode 0700, parents too) and its object store directory "Windows".
// Returns the root, or an empty text with `error` set.
std::string EnsureDeviceRoot(std::string* error = nullptr);

// Host path of a file the device itself keeps in its root (registry store, settings).
std::string DeviceFile(const std::string& root, const char* name);

}  // namespace platform
