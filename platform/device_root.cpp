#include "platform/device_root.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr const char* kRootVariable = "SCRIVLOCK_DEVICE";

bool makeDirectory(const std::string& path, std::string* error) {
    if (mkdir(path.c_str(), 0700) == 0) return true;
    if (errno == EEXIST) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
        if (error) *error = path + " exists and is not a directory";
        return false;
    }
    if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
}

bool makeDirectories(const std::string& path, std::string* error) {
    for (size_t pos = 1; pos < path.size(); ++pos) {
        if (path[pos] != '/') continue;
        if (!makeDirectory(path.substr(0, pos), error)) return false;
    }
    return makeDirectory(path, error);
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
    if (!makeDirectories(root, error) || !makeDirectory(root + "/Windows", error)) return {};
    return root;
}

std::string DeviceFile(const std::string& root, const char* name) {
    return root + "/" + name;
}

}  // namespace platform
