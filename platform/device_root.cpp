#include "platform/device_root.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/device_identifier.h"

namespace platform {
namespace {

constexpr const char* kRootVariable = "SCRIVLOCK_DEVICE";

bool makeDirectory(const std::string& path, std::string* error, bool* made = nullptr) {
    if (mkdir(path.c_str(), 0700) == 0) {
        if (made) *made = true;
        return true;
    }
    if (errno == EEXIST) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
        if (error) *error = path + " exists and is not a directory";
        return false;
    }
    if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
}

bool makeDirectories(const std::string& path, std::string* error, bool& made) {
    for (size_t pos = 1; pos < path.size(); ++pos) {
        if (path[pos] != '/') continue;
        if (!makeDirectory(path.substr(0, pos), error)) return false;
    }
    return makeDirectory(path, error, &made);
}

// The root holds the registry and the system password: others may not even list it. A root
// made with group or world access (by hand, by an older version) is tightened.
bool ownerOnly(const std::string& root, std::string* error) {
    struct stat st {};
    if (stat(root.c_str(), &st) != 0) {
        if (error) *error = "cannot inspect " + root + ": " + std::strerror(errno);
        return false;
    }
    if ((st.st_mode & 077) == 0) return true;
    if (chmod(root.c_str(), st.st_mode & 07700) == 0) return true;
    if (error)
        *error =
            root + " is open to other users and cannot be made owner-only: " + std::strerror(errno);
    return false;
}

}  // namespace

std::string DataHomeDevice(const char* name) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/scrivlock/" + name;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/scrivlock/" + name;
    return {};
}

std::string DeviceRoot() {
    const char* explicitRoot = std::getenv(kRootVariable);
    if (explicitRoot && *explicitRoot) return explicitRoot;
    return DataHomeDevice(kDesktopDeviceName);
}

bool UseDefaultDevice(const char* name) {
    const char* explicitRoot = std::getenv(kRootVariable);
    if (explicitRoot && *explicitRoot) return true;
    return SetDeviceRoot(DataHomeDevice(name));
}

bool SetDeviceRoot(const std::string& dir) {
    if (dir.empty() || dir.find('\0') != std::string::npos) return false;
    std::string absolute = dir;
    if (dir[0] != '/') {
        char* cwd = getcwd(nullptr, 0);
        if (!cwd) return false;
        absolute = std::string(cwd) + "/" + dir;
        std::free(cwd);
    }
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    return setenv(kRootVariable, absolute.c_str(), 1) == 0;
}

std::string ExistingDeviceRoot(std::string* error) {
    const std::string root = DeviceRoot();
    if (root.empty()) {
        if (error) *error = "no device root: set SCRIVLOCK_DEVICE or HOME";
        return {};
    }
    struct stat st {};
    if (stat(root.c_str(), &st) != 0) {
        if (error) *error = "no device at " + root + " (" + std::strerror(errno) + ")";
        return {};
    }
    if (!S_ISDIR(st.st_mode)) {
        if (error) *error = root + " is not a device folder";
        return {};
    }
    if (!ownerOnly(root, error)) return {};
    return root;
}

std::string EnsureDeviceRoot(std::string* error) {
    std::string root = DeviceRoot();
    if (root.empty()) {
        if (error) *error = "no device root: set SCRIVLOCK_DEVICE or HOME";
        return {};
    }
    if (root[0] != '/') {
        if (error) *error = "the device root must be an absolute path: " + root;
        return {};
    }
    bool made = false;
    if (!makeDirectories(root, error, made) || !ownerOnly(root, error) ||
        !makeDirectory(root + "/Windows", error))
        return {};
    // A new device gets its identifier now; an older one keeps deriving it.
    if (made && !FixDeviceIdentifier(root)) {
        if (error) *error = "cannot write the device identifier in " + root;
        return {};
    }
    return root;
}

std::string DeviceFile(const std::string& root, const char* name) {
    return root + "/" + name;
}

}  // namespace platform
