#include "hosts/core/installation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "hosts/core/shell_policy.h"
#include "lock/settings_store.h"
#include "platform/atomic_file.h"
#include "platform/device_path.h"
#include "platform/library_dir.h"
#include "platform/registry.h"

namespace handheld {
namespace {

constexpr size_t kLibraryLimit = 512u << 20;

// The applet this installation ships. The tests install a fake one instead; a release build
// has no such knob, or whoever shapes the environment would choose the device's gate.
std::string SourceLibrary() {
#ifdef SCRIV_TEST_APPLET_LOCATION
    const char* explicitPath = std::getenv("SCRIVLOCK_APPLET");
    if (explicitPath && *explicitPath) return explicitPath;
#endif
    return platform::SystemLibrary("libscrivlock.so");
}

bool SetState(InstallState state) {
    return scrivlock::WriteNumber(scrivlock::schema::AppletInstalled,
                                  state == InstallState::Installed ? 1 : 2);
}

bool DeviceAppletPath(std::string& hostPath, std::string* error) {
    std::string why;
    if (platform::ResolveDevicePath(kAppletDevicePath, hostPath, &why)) return true;
    if (error) *error = "no place for the applet on the device: " + why;
    return false;
}

}  // namespace

InstallState CurrentInstallState() {
    const scrivlock::StoredNumber stored =
        scrivlock::LookUpNumber(scrivlock::schema::AppletInstalled);
    if (stored.found != scrivlock::StoredValue::Present) return InstallState::New;
    return (stored.value & 0xFF) == 1 ? InstallState::Installed : InstallState::Uninstalled;
}

bool InstallApplet(std::string* error) {
    const std::string source = SourceLibrary();
    std::string content;
    if (source.empty() || !platform::ReadWholeFile(source, kLibraryLimit, content)) {
        if (error) *error = "cannot read the applet library " + source + " (build it first)";
        return false;
    }
    std::string target;
    if (!DeviceAppletPath(target, error)) return false;
    std::string why;
    if (!platform::WriteFileAtomically(target, content, 0700, &why)) {
        if (error) *error = "cannot write " + target + ": " + why;
        return false;
    }
    if (!WriteRedirect(kAppletDevicePath) || !SetState(InstallState::Installed)) {
        if (error) *error = "cannot write the registry: " + platform::RegLastError();
        return false;
    }
    return true;
}

bool UninstallApplet(std::string* error) {
    std::string target;
    if (!DeviceAppletPath(target, error)) return false;
    if (unlink(target.c_str()) != 0 && errno != ENOENT) {
        if (error) *error = "cannot remove " + target + ": " + std::strerror(errno);
        return false;
    }
    if (!DeleteRedirect() || !SetState(InstallState::Uninstalled)) {
        if (error) *error = "cannot write the registry: " + platform::RegLastError();
        return false;
    }
    return true;
}

bool InstallOnStart(std::string* error) {
    switch (CurrentInstallState()) {
        case InstallState::Uninstalled:
            return true;
        case InstallState::New:
            return InstallApplet(error);
        case InstallState::Installed:
            break;
    }
    // A rebuilt applet replaces the device's copy, so that a developer never runs a stale one.
    std::string target;
    std::string installed;
    std::string built;
    if (!DeviceAppletPath(target, nullptr) ||
        !platform::ReadWholeFile(SourceLibrary(), kLibraryLimit, built))
        return true;
    if (platform::ReadWholeFile(target, kLibraryLimit, installed) && installed == built)
        return true;
    return InstallApplet(error);
}

}  // namespace handheld
