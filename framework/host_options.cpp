#include "framework/host_options.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>

#include "framework/device_screen.h"

namespace framework {
namespace {
bool ParseZoom(const char* text, int* zoom) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < 1 || value > 4) return false;
    *zoom = static_cast<int>(value);
    return true;
}
}  // namespace

bool ParseHostOptions(int& argc, char** argv, HostOptions* options, std::string* error) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* zoomText = nullptr;
        if (std::strcmp(arg, "--fullscreen") == 0) {
            options->fullscreen = true;
            continue;
        }
        if (std::strcmp(arg, "--zoom") == 0) {
            if (i + 1 >= argc) {
                if (error) *error = "--zoom needs a value (1 to 4)";
                return false;
            }
            zoomText = argv[++i];
        } else if (std::strncmp(arg, "--zoom=", 7) == 0) {
            zoomText = arg + 7;
        }
        if (zoomText) {
            if (!ParseZoom(zoomText, &options->zoom)) {
                if (error) *error = std::string("bad --zoom value '") + zoomText + "' (1 to 4)";
                return false;
            }
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
    return true;
}

void ApplyHostOptionsBeforeApplication(const HostOptions& options) {
    if (options.zoom > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(options.zoom));
}

void ShowDeviceScreen(DeviceScreen& screen, const HostOptions& options) {
    if (options.fullscreen) {
        // The window takes the whole display; the device's 240 x 320 stay at its top-left.
        screen.setMinimumSize(kScreenWidth, kScreenHeight);
        screen.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        screen.showFullScreen();
    } else {
        screen.show();
    }
    screen.activateWindow();
}

}  // namespace framework
