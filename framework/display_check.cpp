#include "framework/display_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace framework {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0];
}

// One entry of a platform list: its name without the ":option" part.
std::string_view NameOf(std::string_view entry) {
    return entry.substr(0, entry.find(':'));
}

}  // namespace

std::string QtPlatformOf(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    const char* env = std::getenv("QT_QPA_PLATFORM");
    return env ? env : "";
}

std::string MissingDisplay(std::string_view platform) {
    const bool x11 = IsSet("DISPLAY");
    const bool wayland = IsSet("WAYLAND_DISPLAY") || IsSet("WAYLAND_SOCKET");
    if (platform.empty()) {
        if (x11 || wayland) return {};
        return "no display: DISPLAY is not set (nor WAYLAND_DISPLAY); start it inside a "
               "graphical session";
    }
    // Qt tries a list in turn: one entry that can start is enough.
    std::string missing;
    for (size_t start = 0; start <= platform.size();) {
        size_t end = platform.find(';', start);
        if (end == std::string_view::npos) end = platform.size();
        const std::string_view name = NameOf(platform.substr(start, end - start));
        start = end + 1;
        if (name.empty()) continue;
        if (name == "xcb") {
            if (x11) return {};
            if (missing.empty())
                missing = "no display: the Qt platform is xcb and DISPLAY is not set";
        } else if (name.substr(0, 7) == "wayland") {
            if (wayland) return {};
            if (missing.empty())
                missing = "no display: the Qt platform is " + std::string(name) +
                          " and WAYLAND_DISPLAY is not set";
        } else {
            return {};  // offscreen, a frame buffer, VNC: no display server to find
        }
    }
    return missing;
}

bool RequireDisplay(const char* program, std::string_view platform) {
    const std::string missing = MissingDisplay(platform);
    if (missing.empty()) return true;
    std::fprintf(stderr, "%s: %s\n", program, missing.c_str());
    return false;
}

}  // namespace framework
