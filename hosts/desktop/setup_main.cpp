// scrivlock-setup: Scrivlock's Control Panel entry (the applet's setup dialog, through
// CPlApplet) in a desktop window, on the device root that auth_scrivlock guards: enroll with
// stylus, touch or mouse, set the options and the fallback password.
//
//   scrivlock-setup [--device DIR] [--zoom N]
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/device_screen.h"
#include "framework/host_options.h"
#include "hosts/desktop/active_window_log.h"
#include "hosts/desktop/desktop_lock.h"
#include "hosts/desktop/session_end.h"
#include "hosts/desktop/test_input.h"
#include "hosts/desktop/verifier_panel.h"
#include "hosts/handheld/applet_library.h"
#include "hosts/handheld/installation.h"
#include "hosts/handheld/shell_policy.h"
#include "platform/device_path.h"
#include "platform/device_root.h"
#include "platform/power.h"

namespace {

constexpr int kDesktopZoom = 2;
constexpr char16_t kAppletName[] = u"Scrivlock";

void Usage(FILE* out) {
    std::fputs(
        "usage: scrivlock-setup [--device DIR] [--zoom N]\n"
        "Scrivlock's setup on this desktop: enroll your sign, set the fallback password,\n"
        "the action after three mismatches, and whose verdict opens the lock: the designed\n"
        "engine or the trajectory verifier (a new device starts with the trajectory\n"
        "verifier). Lock the session with scrivlock-lock.\n"
        "\n"
        "  --device DIR   the device root (default: $SCRIVLOCK_DEVICE, else\n"
        "                 $XDG_DATA_HOME/scrivlock/device)\n"
        "  --zoom N       draw the 240 x 320 screen N times larger (1 to 4; default 2, with\n"
        "                 the note beside the screen or at 1 where it would not fit)\n",
        out);
}

QString HardResetNote(const std::string& root) {
    return QString(
               "On this desktop, \"Hard-reset device\" erases Scrivlock's device folder %1 "
               "(your sign, its settings and the fallback password; no other file) and ends "
               "your desktop session: unsaved work is lost. The two power-down choices blank "
               "the lock until the next input. Your account password always unlocks the "
               "session too.")
        .arg(QString::fromStdString(root));
}

// The setup window in device pixels: the screen with a margin around, the note below it or,
// where that is too tall for the display, beside it.
constexpr int kMargin = 8;
constexpr int kNotePixelSize = 10;
constexpr int kNoteBesideWidth = 180;

QFont NoteFont(QFont font) {
    font.setPixelSize(kNotePixelSize);
    return font;
}

struct SetupLayout {
    int zoom = kDesktopZoom;
    bool noteBeside = false;
};

int NoteWidth(bool beside) {
    return beside ? kNoteBesideWidth : framework::kScreenWidth;
}

QSize WindowSize(bool beside, int noteHeight) {
    const int screenWidth = framework::kScreenWidth + 2 * kMargin;
    const int screenHeight = framework::kScreenHeight + 2 * kMargin;
    if (beside)
        return QSize(screenWidth + kNoteBesideWidth + kMargin,
                     std::max(screenHeight, noteHeight + 2 * kMargin));
    return QSize(screenWidth, screenHeight + noteHeight + kMargin);
}

// Without --zoom: the preferred zoom with the note below, else with the note beside where
// that fits at a larger zoom (a laptop's 768 lines less its panel), else the zoom that fits.
// Measured with a short-lived application, before the real one takes the zoom as its scale.
SetupLayout FittingLayout(int argc, char** argv, const QString& noteText) {
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    int count = argc;
    QApplication probe(count, args.data());
    const QScreen* display = QGuiApplication::primaryScreen();
    if (!display) return {};
    const QSize available = display->availableGeometry().size();
    QLabel note(noteText);
    note.setWordWrap(true);
    note.setFont(NoteFont(note.font()));
    desktop::VerifierPanel panel;
    auto zoomFor = [&](bool beside) {
        const int width = NoteWidth(beside);
        const int side = note.heightForWidth(width) + kMargin + panel.PanelHeight(width);
        return framework::WindowZoom(available, WindowSize(beside, side), kDesktopZoom);
    };
    const int below = zoomFor(false);
    const int beside = zoomFor(true);
    if (beside > below) return {beside, true};
    return {below, false};
}

}  // namespace

int main(int argc, char** argv) {
    framework::HostOptions host;
    host.zoom = kDesktopZoom;
    std::string error;
    if (!framework::ParseHostOptions(argc, argv, &host, &error)) {
        std::fprintf(stderr, "scrivlock-setup: %s\n", error.c_str());
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--device" && i + 1 < argc) {
            if (!platform::SetDeviceRoot(argv[++i])) {
                std::fprintf(stderr, "scrivlock-setup: cannot use '%s' as the device root\n",
                             argv[i]);
                return 2;
            }
            continue;
        }
        std::fprintf(stderr, "scrivlock-setup: unknown argument '%s'\n", arg.c_str());
        Usage(stderr);
        return 2;
    }
    const std::string root = platform::EnsureDeviceRoot(&error);
    if (root.empty()) {
        std::fprintf(stderr, "scrivlock-setup: %s\n", error.c_str());
        return 1;
    }
    // The desktop's device carries the applet like the handheld: installed on first use.
    if (!handheld::InstallOnStart(&error)) {
        std::fprintf(stderr, "scrivlock-setup: %s\n", error.c_str());
        return 1;
    }
    // A desktop device not enrolled yet gets the stronger verifier; the owner may switch.
    desktop::ChooseTrajectoryForNewDevice();
    std::string appletPath;
    if (!platform::ResolveDevicePath(handheld::kAppletDevicePath, appletPath, &error)) {
        std::fprintf(stderr, "scrivlock-setup: %s\n", error.c_str());
        return 1;
    }

    SetupLayout layout;
    if (!host.zoomGiven)
        layout = FittingLayout(argc, argv, HardResetNote(root));
    else
        layout.zoom = host.zoom;
    host.zoom = layout.zoom;
    framework::ApplyHostOptionsBeforeApplication(host);
    QApplication app(argc, argv);
    app.setApplicationName("scrivlock-setup");

    // The setup runs the gate before it lets a sign or password be replaced; its actions
    // mean here what they mean at the lock.
    const std::string endSession = desktop::EndSessionCommand();
    platform::AddPowerListener([&endSession](platform::PowerEvent event) {
        if (event == platform::PowerEvent::PowerKeyUp) {
            std::fputs("scrivlock-setup: three mismatches; the setup closes\n", stderr);
            std::fflush(nullptr);
            std::_Exit(desktop::kExitPoweredDown);
        }
        if (event == platform::PowerEvent::Reboot && platform::CleanStartMarked()) {
            desktop::EraseDeviceAndEndSession(endSession);
            std::fflush(nullptr);
            std::_Exit(desktop::kExitHardReset);
        }
    });

    // Placed by hand: the device screen keeps its 240 x 320 whatever the note needs.
    QWidget window;
    window.setWindowTitle("Scrivlock Setup");
    framework::DeviceScreen screen;
    screen.setParent(&window);
    screen.setGeometry(kMargin, kMargin, framework::kScreenWidth, framework::kScreenHeight);
    auto* note = new QLabel(HardResetNote(root), &window);
    note->setObjectName("hardResetNote");
    note->setWordWrap(true);
    note->setFont(NoteFont(note->font()));
    const int noteWidth = NoteWidth(layout.noteBeside);
    const int noteHeight = note->heightForWidth(noteWidth);
    if (layout.noteBeside)
        note->setGeometry(kMargin + framework::kScreenWidth + kMargin, kMargin, noteWidth,
                          noteHeight);
    else
        note->setGeometry(kMargin, kMargin + framework::kScreenHeight + kMargin, noteWidth,
                          noteHeight);
    // The verifier switch under the note.
    auto* panel = new desktop::VerifierPanel(&window);
    const int panelHeight = panel->PanelHeight(noteWidth);
    panel->setGeometry(note->x(), note->y() + noteHeight + kMargin, noteWidth, panelHeight);
    window.setFixedSize(WindowSize(layout.noteBeside, noteHeight + kMargin + panelHeight));
    desktop::LogActiveWindow(screen, "scrivlock-setup");
    window.show();

    handheld::AppletLibrary* library = handheld::AppletLibrary::Load(appletPath, &error);
    if (!library) {
        std::fprintf(stderr, "scrivlock-setup: %s\n", error.c_str());
        return 1;
    }
    int index = -1;
    for (const handheld::AppletInfo& applet : library->Applets())
        if (applet.name == kAppletName) index = applet.index;
    if (index < 0) {
        std::fprintf(stderr, "scrivlock-setup: %s has no Scrivlock applet\n", appletPath.c_str());
        return 1;
    }
    // The setup dialog runs modally inside the call; the program ends with it.
    library->Open(index, nullptr);
    handheld::AppletLibrary::ExitAll();
    screen.setParent(nullptr);
    return 0;
}
