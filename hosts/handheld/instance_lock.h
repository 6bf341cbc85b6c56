// One device, one shell: an exclusive lock on a file in the device root ("handheld.lock"),
// taken before the shell touches the device and held for the program's life. Two shells on
// one device would each count the gate's failures over the other's.
//
// The shell restarts itself with exec (a reboot, a hard reset). The open lock is handed to the
// new program image instead of being let go and taken again, so that no other shell can get
// the device in between; a hard reset leaves the lock file alone.
#pragma once

#include <string>

namespace handheld {

enum class InstanceLock {
    Taken,
    HeldElsewhere,  // another shell runs on this device
    Failed,         // the lock file cannot be made or locked
};

InstanceLock TakeInstanceLock(const std::string& deviceRoot, std::string* error);

// False once the file this shell locked is no longer the one named "handheld.lock" (deleted
// or replaced): a second shell could then lock a new one. Take the lock again then.
bool InstanceLockStillNamed(const std::string& deviceRoot);

// Right before the program replaces itself with exec: the new image finds the lock it holds.
void KeepInstanceLockAcrossExec();

}  // namespace handheld
