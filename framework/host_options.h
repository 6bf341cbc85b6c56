// Command-line options of the programs that host the device screen on a desktop or a tablet:
//   --zoom N       draw the screen N times larger (1 to 4); geometry stays in device pixels
//   --fullscreen   the screen takes the whole display (a handheld running Linux)
#pragma once

#include <string>

namespace framework {

class DeviceScreen;

struct HostOptions {
    int zoom = 1;
    bool fullscreen = false;
};

// Reads and removes the options above from argv; false with a message on a bad value.
bool ParseHostOptions(int& argc, char** argv, HostOptions* options, std::string* error);
// Must run before the QApplication is made: the zoom becomes Qt's scale factor.
void ApplyHostOptionsBeforeApplication(const HostOptions& options);
void ShowDeviceScreen(DeviceScreen& screen, const HostOptions& options);

}  // namespace framework
