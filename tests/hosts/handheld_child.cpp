// A handheld in a process of its own, for the tests whose request may end the program. It
// starts on the device of SCRIVLOCK_DEVICE (offscreen, with its bezel, as on a desktop), makes
// one request against the lock and tells through its exit status what became of it:
//
//   close-at-gate, quit-at-gate  a window close or an application quit while the signature
//                                dialog runs; must be refused, then the owner signs: 0
//   exit-at-gate                 QCoreApplication::exit while the signature dialog runs
//   exit-while-off               three wrong signatures, then exit while the device is off
//   close-open                   the window closed on an open device: the program ends, 0
//
// or, as a shell that restarts into the real program as the shell's own restart does it:
//
//   handheld_child restart-into HANDHELD ROOT reboot|hard-reset
//                                takes the device's instance lock, holds it a moment, then
//                                replaces itself with HANDHELD on ROOT, handing the lock on
//
// Any other status than the one a test expects is a fault; kStillRunning means it never got
// where the scenario leads.
#include <unistd.h>
#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "applet/resources/scrivlock_ids.h"
#include "framework/dialog.h"
#include "framework/testing.h"
#include "hosts/handheld/handheld_shell.h"
#include "hosts/handheld/instance_lock.h"
#include "platform/device_root.h"
#include "platform/power.h"
#include "tests/support/signature_pen.h"

namespace {

constexpr int kNotRefused = 10;
constexpr int kExecReturned = 11;
constexpr int kRestarted = 12;
constexpr int kStillRunning = 13;
constexpr int kGaveUpMs = 45000;

void Draw(framework::testing::Probe& probe, framework::testing::Driver& driver,
          const std::string& name) {
    scriv::testpen::DrawSignature(probe, driver, scriv::testpen::LoadPadSignature(name));
}

// What the window manager sends when its close button is pressed.
void CloseWindow(QWidget* window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

// The gate's signature dialog is on the screen.
bool SignPadShown(QWidget* window) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == "Accept" && b->isVisible()) return true;
    return false;
}

// What HandheldShell::Restart and the program's exec do, with the real program as the new image.
int RestartInto(const std::string& handheld, const std::string& root, bool hardReset) {
    std::string error;
    if (!platform::SetDeviceRoot(root) || platform::EnsureDeviceRoot(&error).empty() ||
        handheld::TakeInstanceLock(root, &error) != handheld::InstanceLock::Taken) {
        std::fprintf(stderr, "handheld_child: no instance lock: %s\n", error.c_str());
        return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (hardReset) {
        if (!platform::MarkCleanStart() || !platform::RestartDevice()) return 2;
        setenv("SCRIVLOCK_HANDHELD_RESTART", "hard-reset", 1);
    }
    std::string a0 = handheld, a1 = "--device", a2 = root;
    char* args[] = {a0.data(), a1.data(), a2.data(), nullptr};
    std::fflush(nullptr);
    handheld::KeepInstanceLockAcrossExec();
    execv(handheld.c_str(), args);
    return kExecReturned;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "restart-into")
        return RestartInto(argv[2], argv[3], std::string(argv[4]) == "hard-reset");
    if (argc != 2) {
        std::fputs("usage: handheld_child SCENARIO\n", stderr);
        return 2;
    }
    const std::string scenario = argv[1];
    framework::testing::EnsureApplication();
    handheld::HandheldShell::Options options;
    options.restart = [] { std::_Exit(kRestarted); };
    handheld::HandheldShell shell(options);
    QTimer::singleShot(kGaveUpMs, [] { std::_Exit(kStillRunning); });

    // Without a driver nothing answers for the dialogs: only the request ends the gate.
    std::unique_ptr<framework::testing::Driver> driver;
    if (scenario != "exit-at-gate") {
        driver = std::make_unique<framework::testing::Driver>();
    }
    bool refused = false;
    bool asked = false;
    QTimer watch;
    watch.setInterval(20);

    if (scenario == "close-at-gate" || scenario == "quit-at-gate") {
        driver->OnDialog(scrivlock::IDD_SIGN, [&](framework::testing::Probe& p) {
            asked = true;
            if (scenario == "close-at-gate")
                CloseWindow(shell.Window());
            else
                QCoreApplication::quit();
            QApplication::processEvents();
            refused = p.Dialog().IsModalRunning() && !p.Dialog().HasEnded() &&
                      shell.Window()->isVisible();
            Draw(p, *driver, "U1S6.TXT");
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (asked && !shell.IsLocked()) std::_Exit(refused ? 0 : kNotRefused);
        });
    } else if (scenario == "exit-at-gate") {
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (asked || !SignPadShown(shell.Window())) return;
            asked = true;
            QCoreApplication::exit(0);
        });
    } else if (scenario == "exit-while-off") {
        auto attempt = std::make_shared<int>(0);
        driver->OnDialog(
            scrivlock::IDD_SIGN,
            [&, attempt](framework::testing::Probe& p) {
                Draw(p, *driver, "U2S" + std::to_string(++*attempt) + ".TXT");
                p.Click(scrivlock::IDC_SIGN_ACCEPT);
            },
            true);
        driver->AnswerMessageBox(u"Sign did not match", framework::IDOK, true);
        shell.SetPowerListener([&](bool on) {
            if (!on && shell.InPrompt()) QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
        });
    } else if (scenario == "close-open") {
        QTimer::singleShot(300, [&] { CloseWindow(shell.Window()); });
    } else {
        std::fprintf(stderr, "handheld_child: unknown scenario '%s'\n", scenario.c_str());
        return 2;
    }
    watch.start();
    shell.Show();
    shell.Boot();
    const int status = QApplication::exec();
    if (scenario == "close-open") return status;
    return kExecReturned;
}
