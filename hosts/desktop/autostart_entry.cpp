#include "hosts/desktop/autostart_entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file.h"

namespace desktop {
namespace {

constexpr char kEntryName[] = "scrivlock-lock.desktop";
constexpr mode_t kEntryMode = 0644;

std::string configHome() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    if (config && config[0] == '/') return config;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config";
    return {};
}

// An argument of an Exec line: quoted when it holds anything but plain characters, with the
// characters the desktop entry rules reserve escaped inside the quotes.
std::string execArgument(const std::string& arg) {
    const bool plain = !arg.empty() && arg.find_first_not_of(
                                           "abcdefghijklmnopqrstuvwxyz"
                                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                           "0123456789/._+-") == std::string::npos;
    if (plain) return arg;
    // Quoting escapes with a backslash, and the file escapes every backslash once more.
    std::string out = "\"";
    for (const char c : arg) {
        if (c == '\\')
            out += "\\\\\\\\";
        else if (c == '"' || c == '`' || c == '$')
            out += std::string("\\\\") + c;
        else if (c == '%')
            out += "%%";
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace

std::string AutostartEntryPath() {
    const std::string home = configHome();
    return home.empty() ? std::string() : home + "/autostart/" + kEntryName;
}

std::string AutostartEntryText(const std::string& lockCommand) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Scrivlock screen lock\n"
           "Comment=Locks this session with the owner's signature on idle and before suspend\n"
           "Exec=xss-lock --transfer-sleep-lock -- " +
           execArgument(lockCommand) +
           "\n"
           "TryExec=xss-lock\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::string LockCommandBesideThisProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "scrivlock-lock";
    return (self.parent_path() / "scrivlock-lock").string();
}

bool AutostartEntryExists() {
    const std::string path = AutostartEntryPath();
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}

bool WriteAutostartEntry(const std::string& lockCommand, std::string* error) {
    const std::string path = AutostartEntryPath();
    if (path.empty()) {
        if (error) *error = "no configuration folder: set XDG_CONFIG_HOME or HOME";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        if (error)
            *error = "cannot create " + std::filesystem::path(path).parent_path().string() + ": " +
                     ec.message();
        return false;
    }
    return platform::WriteFileAtomically(path, AutostartEntryText(lockCommand), kEntryMode, error);
}

bool RemoveAutostartEntry(std::string* error) {
    const std::string path = AutostartEntryPath();
    if (path.empty()) return true;
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    if (error) *error = "cannot remove " + path + ": " + std::strerror(errno);
    return false;
}

}  // namespace desktop
