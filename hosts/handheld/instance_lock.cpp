#include "hosts/handheld/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/device_root.h"

namespace handheld {
namespace {

constexpr char kLockName[] = "handheld.lock";
// The descriptor of the held lock, for the program image that an exec starts.
constexpr char kHandOverVariable[] = "SCRIVLOCK_HANDHELD_LOCK_FD";

int g_lock = -1;

// The lock the program image before this one handed over, when it is this device's.
int HandedOver(const std::string& file) {
    const char* text = std::getenv(kHandOverVariable);
    if (!text) return -1;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    unsetenv(kHandOverVariable);
    if (end == text || *end || fd < 0 || fd > 65535) return -1;
    struct stat held {};
    struct stat named {};
    if (fstat(static_cast<int>(fd), &held) != 0 || stat(file.c_str(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino)
        return -1;
    // Not handed on to anything this image starts.
    fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
}

bool SameFile(int fd, const std::string& file) {
    struct stat held {};
    struct stat named {};
    return fstat(fd, &held) == 0 && lstat(file.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// A file deleted or replaced between its opening and its locking is tried again this often.
constexpr int kLockTries = 8;

}  // namespace

InstanceLock TakeInstanceLock(const std::string& deviceRoot, std::string* error) {
    const std::string file = platform::DeviceFile(deviceRoot, kLockName);
    int fd = HandedOver(file);
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        if (fd < 0) fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (error) *error = "cannot open " + file + ": " + std::strerror(errno);
            return InstanceLock::Failed;
        }
        // A lock this process already holds (handed over, or taken before) is simply confirmed.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            close(fd);
            if (why == EWOULDBLOCK) return InstanceLock::HeldElsewhere;
            if (error) *error = "cannot lock " + file + ": " + std::strerror(why);
            return InstanceLock::Failed;
        }
        // Only a lock on the file that every shell opens keeps the second one out.
        if (SameFile(fd, file)) {
            if (g_lock >= 0 && g_lock != fd) close(g_lock);
            g_lock = fd;
            return InstanceLock::Taken;
        }
        close(fd);
        fd = -1;
    }
    if (error) *error = "cannot lock " + file + ": it is replaced all along";
    return InstanceLock::Failed;
}

bool InstanceLockStillNamed(const std::string& deviceRoot) {
    return g_lock >= 0 && SameFile(g_lock, platform::DeviceFile(deviceRoot, kLockName));
}

void KeepInstanceLockAcrossExec() {
    if (g_lock < 0) return;
    fcntl(g_lock, F_SETFD, 0);
    setenv(kHandOverVariable, std::to_string(g_lock).c_str(), 1);
}

}  // namespace handheld
