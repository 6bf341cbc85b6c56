// scrivlock-setup: Scrivlock's Control Panel entry (the applet's setup dialog, through
// CPlApplet) in a desktop window, on the device root that auth_scrivlock guards: enroll with
// stylus, touch or mouse, set the options and the fallback password.
//
//   scrivlock-setup [--device DIR] [--zoom N] [--verbose]
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/device_screen.h"
#include "framework/display_check.h"
#include "framework/host_options.h"
#include "hosts/core/applet_library.h"
#include "hosts/core/installation.h"
#include "hosts/core/shell_policy.h"
#include "hosts/desktop/active_window_log.h"
#include "hosts/desktop/autostart_entry.h"
#include "hosts/desktop/desktop_lock.h"
#include "hosts/desktop/desktop_wording.h"
#include "hosts/desktop/sec_chooser.h"
#include "hosts/desktop/session_end.h"
#include "hosts/desktop/setup_summary.h"
#include "hosts/desktop/setup_summary_dialog.h"
#include "hosts/desktop/test_input.h"
#include "hosts/desktop/verbose_log.h"
#include "hosts/desktop/verifier_panel.h"
#include "platform/device_option.h"
#include "platform/device_path.h"
#include "platform/device_root.h"
#include "platform/power.h"

namespace {

constexpr int kDesktopZoom = 2;
constexpr char16_t kAppletName[] = u"Scrivlock";

void Usage(FILE* out) {
    std::fputs(
        "Usage: scrivlock-setup [--device DIR] [--zoom N] [--verbose]\n"
        "Scrivlock's setup on this desktop: enroll your sign, set the fallback password,\n"
        "the action after three mismatches, the security factor (SEC) and whose verdict\n"
        "opens the lock: the designed engine or the trajectory verifier (a new device\n"
        "starts with the trajectory verifier). It ends with a summary of what is set and\n"
        "offers to lock the session on idle and before suspend (an autostart entry in\n"
        "$XDG_CONFIG_HOME/autostart, normally ~/.config/autostart).\n"
        "Lock the session with scrivlock-lock.\n"
        "\n"
        "  --device DIR   the device root (default: $SCRIVLOCK_DEVICE, else\n"
        "                 $XDG_DATA_HOME/scrivlock/device, else\n"
        "                 ~/.local/share/scrivlock/device); created when missing\n"
        "  --zoom N       draw the 240 x 320 screen N times larger (1 to 4; default 2, with\n"
        "                 the note beside the screen or at 1 where it would not fit)\n"
        "  --verbose      name each window of the setup as it comes to the front, on\n"
        "                 standard error\n"
        "To start afresh, remove the device folder (your sign, settings and fallback\n"
        "password go with it) and run scrivlock-setup again.\n",
        out);
}

QString HardResetNote(const std::string& root) {
    return QString(
               "On this desktop, \"Hard-reset device\" erases Scrivlock's device folder %1 "
               "(your sign, its settings and the fallback password; no other file) and ends "
               "your desktop session: unsaved work is lost. The two power-down choices delay "
               "the next sign after a lockout. Your account password always unlocks the "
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

// The column below or beside the device screen: the note on the hard reset, the SEC factor,
// then the verifier switch.
QWidget* MakePanel(const QString& noteText, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setFont(NoteFont(panel->font()));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kMargin);
    auto* note = new QLabel(noteText, panel);
    note->setObjectName("hardResetNote");
    note->setWordWrap(true);
    column->addWidget(note);
    column->addWidget(new desktop::SecChooser(panel));
    column->addWidget(new desktop::VerifierPanel(panel));
    column->addStretch();
    return panel;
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
    std::unique_ptr<QWidget> panel(MakePanel(noteText, nullptr));
    auto zoomFor = [&](bool beside) {
        return framework::WindowZoom(
            available, WindowSize(beside, panel->heightForWidth(NoteWidth(beside))), kDesktopZoom);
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
        if (arg == "--verbose") {
            desktop::SetVerbose(true);
            continue;
        }
        const platform::DeviceOption device = platform::TakeDeviceOption(argc, argv, i, &error);
        if (device == platform::DeviceOption::Invalid) {
            std::fprintf(stderr, "scrivlock-setup: %s\n", error.c_str());
            return 2;
        }
        if (device == platform::DeviceOption::Taken) continue;
        std::fprintf(stderr, "scrivlock-setup: unknown argument '%s'\n", arg.c_str());
        Usage(stderr);
        return 2;
    }
    if (!framework::RequireDisplay("scrivlock-setup", framework::QtPlatformOf(argc, argv)))
        return 1;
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
    desktop::UseDesktopWording();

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
    QWidget* note = MakePanel(HardResetNote(root), &window);
    const int noteWidth = NoteWidth(layout.noteBeside);
    const int noteHeight = note->heightForWidth(noteWidth);
    if (layout.noteBeside)
        note->setGeometry(kMargin + framework::kScreenWidth + kMargin, kMargin, noteWidth,
                          noteHeight);
    else
        note->setGeometry(kMargin, kMargin + framework::kScreenHeight + kMargin, noteWidth,
                          noteHeight);
    window.setFixedSize(WindowSize(layout.noteBeside, noteHeight));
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
    // The setup dialog runs modally inside the call; the summary follows it.
    library->Open(index, nullptr);
    window.hide();
    desktop::SetupSummaryDialog summary(desktop::LockCommandBesideThisProgram());
    desktop::VerboseLine("scrivlock-setup: summary");
    summary.exec();
    for (const std::string& line : desktop::SetupSummaryLines())
        std::printf("%s\n", line.c_str());
    std::printf("%s\n", summary.Apply().c_str());
    handheld::AppletLibrary::ExitAll();
    screen.setParent(nullptr);
    return 0;
}
