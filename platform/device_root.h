// The device root: one directory that is the whole device (object store, registry store,
// device settings). Every library in a process, and every child it starts, must agree on
// it, so the one source of truth is the SCRIVLOCK_DEVICE environment variable.
#pragma once

#include <string>

namespace platform {

// SCRIVLOCK_DEVICE when set, else $XDG_DATA_HOME/scrivlock/device, else
// ~/.local/share/scrivlock/device. Empty when none of them can be formed.
std::string DeviceRoot();

// Makes `dir` (made absolute) the device root of this process and its children.
bool SetDeviceRoot(const std::string& dir);

// Creates the root (mode 0700, parents too) and its object store directory "Windows".
// Returns the root, or an empty text with `error` set.
std::string EnsureDeviceRoot(std::string* error = nullptr);

// Host path of a file the device itself keeps in its root (registry store, settings).
std::string DeviceFile(const std::string& root, const char* name);

}  // namespace platform
