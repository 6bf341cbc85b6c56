// handheld: the device's shell and Control Panel on a desktop (or, with --fullscreen, as the
// whole display of a Linux handheld).
//
//   handheld [--device DIR] [--zoom N] [--fullscreen]   start the device
//   handheld [--device DIR] install                      put Scrivlock on the device
//   handheld [--device DIR] uninstall                    take it off again
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/display_check.h"
#include "framework/host_options.h"
#include "hosts/core/applet_library.h"
#include "hosts/core/installation.h"
#include "hosts/handheld/bezel.h"
#include "hosts/handheld/handheld_shell.h"
#include "hosts/handheld/instance_lock.h"
#include "platform/device_option.h"
#include "platform/device_root.h"

namespace {

constexpr int kDesktopZoom = 2;
// Exit statuses besides 0 (done), 1 (failed) and 2 (bad arguments); the program also ends with
// framework::kAbandonedModalExitStatus (4) when told to quit while a dialog or the lock is up.
constexpr int kExitAnotherShell = 3;
constexpr int kLockWatchMs = 1000;

void Usage(FILE* out) {
    std::fputs(
        "usage: handheld [--device DIR] [--zoom N] [--fullscreen] [install | uninstall]\n"
        "  (no command)   start the device: Today screen, Control Panel, power button (F12)\n"
        "  install        copy the Scrivlock applet to \\Windows\\Scrivlock.cpl on the device\n"
        "                 and point the power-on password prompt at it\n"
        "  uninstall      remove both again\n"
        "  --device DIR   the device's root directory (default: $SCRIVLOCK_DEVICE, else\n"
        "                 $XDG_DATA_HOME/scrivlock/handheld, else\n"
        "                 ~/.local/share/scrivlock/handheld; the desktop lock's device is\n"
        "                 another). A start makes a missing directory a new device;\n"
        "                 install and uninstall refuse one that does not exist\n"
        "  --zoom N       draw the 240 x 320 screen N times larger (1 to 4; default 2),\n"
        "                 at most as large as the display holds\n"
        "  --fullscreen   the screen takes the whole display, at the largest zoom that fits\n"
        "                 (unless --zoom is given), centred, the power button beside it\n"
        "One device runs one handheld: a second one on the same device refuses to start.\n"
        "To start afresh, start with a new --device directory, or remove the device's\n"
        "directory while no handheld runs on it.\n",
        out);
}

}  // namespace

int main(int argc, char** argv) {
    // Kept for the restart: a reboot starts the program afresh with the same arguments.
    static std::vector<std::string> original(argv, argv + argc);

    framework::HostOptions host;
    std::string error;
    if (!framework::ParseHostOptions(argc, argv, &host, &error)) {
        std::fprintf(stderr, "handheld: %s\n", error.c_str());
        return 2;
    }
    if (!host.zoomGiven && !host.fullscreen) host.zoom = kDesktopZoom;

    std::string command;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        const platform::DeviceOption device = platform::TakeDeviceOption(argc, argv, i, &error);
        if (device == platform::DeviceOption::Invalid) {
            std::fprintf(stderr, "handheld: %s\n", error.c_str());
            return 2;
        }
        if (device == platform::DeviceOption::Taken) continue;
        if ((arg == "install" || arg == "uninstall" || arg == "run") && command.empty()) {
            command = arg;
            continue;
        }
        std::fprintf(stderr, "handheld: unknown argument '%s'\n", arg.c_str());
        Usage(stderr);
        return 2;
    }
    // The emulator keeps its own device: a hard reset tried here never erases the desktop's.
    platform::UseDefaultDevice(platform::kHandheldDeviceName);
    const bool maintenance = command == "install" || command == "uninstall";
    // Starting the device needs a display; installing does not.
    if (!maintenance && !framework::RequireDisplay("handheld", framework::QtPlatformOf(argc, argv)))
        return 1;
    // Only a start sets a device up; install and uninstall need one that exists.
    const std::string root =
        maintenance ? platform::ExistingDeviceRoot(&error) : platform::EnsureDeviceRoot(&error);
    if (root.empty()) {
        std::fprintf(stderr, "handheld: %s\n", error.c_str());
        return 1;
    }
    if (maintenance) {
        const bool ok = command == "install" ? handheld::InstallApplet(&error)
                                             : handheld::UninstallApplet(&error);
        if (!ok) {
            std::fprintf(stderr, "handheld: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %s\n", command == "install" ? "installed" : "uninstalled", root.c_str());
        return 0;
    }

    switch (handheld::TakeInstanceLock(root, &error)) {
        case handheld::InstanceLock::Taken:
            break;
        case handheld::InstanceLock::HeldElsewhere:
            std::fprintf(stderr,
                         "handheld: a handheld is already running on this device (%s); one "
                         "device has one shell\n",
                         root.c_str());
            return kExitAnotherShell;
        case handheld::InstanceLock::Failed:
            std::fprintf(stderr, "handheld: %s\n", error.c_str());
            return 1;
    }

    // Full screen: the largest zoom at which the device and its power button fit the display;
    // in a window: no zoom that puts the power button off the display.
    framework::ChooseFullScreenZoom(&host, argc, argv, framework::kFullScreenPowerSize);
    framework::FitWindowZoomToDisplay(&host, argc, argv, handheld::DesktopBezelSize(), "handheld");
    framework::ApplyHostOptionsBeforeApplication(host);
    QApplication app(argc, argv);
    app.setApplicationName("handheld");
    handheld::HandheldShell::Options options;
    options.host = host;
    options.restart = [] {
        // The device restarts: the program starts afresh, and with it every library it loaded.
        std::vector<char*> args;
        for (std::string& a : original)
            args.push_back(a.data());
        args.push_back(nullptr);
        std::fflush(nullptr);
        handheld::KeepInstanceLockAcrossExec();
        execv("/proc/self/exe", args.data());
        std::perror("handheld: restart");
        std::_Exit(1);
    };
    handheld::HandheldShell shell(options);
    // A lock file deleted under the running shell would let a second shell lock a new one: the
    // named file is locked again, and of two shells the one that comes second ends.
    QTimer lockWatch;
    QObject::connect(&lockWatch, &QTimer::timeout, [&root] {
        if (handheld::InstanceLockStillNamed(root)) return;
        std::string why;
        const handheld::InstanceLock again = handheld::TakeInstanceLock(root, &why);
        if (again == handheld::InstanceLock::Taken) return;
        std::fprintf(stderr, "handheld: %s\n",
                     again == handheld::InstanceLock::HeldElsewhere
                         ? "the device's lock file was replaced and another handheld holds it now"
                         : why.c_str());
        std::fflush(nullptr);
        std::_Exit(kExitAnotherShell);
    });
    lockWatch.start(kLockWatchMs);
    shell.Show();
    shell.Boot();
    const int status = app.exec();
    // The libraries stay loaded until the process ends; they hear so once.
    handheld::AppletLibrary::ExitAll();
    return status;
}
