#include "hosts/handheld/handheld_shell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "framework/dialog.h"
#include "framework/host_control.h"
#include "framework/message_box.h"
#include "framework/shell.h"
#include "hosts/core/attempts_notice.h"
#include "hosts/core/installation.h"
#include "hosts/core/redirect_prompt.h"
#include "hosts/core/release_rule.h"
#include "hosts/core/shell_policy.h"
#include "hosts/core/system_password.h"
#include "hosts/handheld/bezel.h"
#include "hosts/handheld/close_guard.h"
#include "hosts/handheld/control_panel.h"
#include "hosts/handheld/off_screen.h"
#include "hosts/handheld/page_navigation.h"
#include "hosts/handheld/shell_page.h"
#include "hosts/handheld/shell_password_dialog.h"
#include "hosts/handheld/taskbar.h"
#include "hosts/handheld/today_page.h"
#include "platform/power.h"
#include "platform/utf16.h"

namespace handheld {
namespace {

// Survives the restart of the program, so that the new shell can say what happened.
constexpr char kRestartNote[] = "SCRIVLOCK_HANDHELD_RESTART";

}  // namespace

HandheldShell::HandheldShell(Options options) : m_options(std::move(options)) {
    m_uptime.start();
    m_screen = std::make_unique<framework::DeviceScreen>();
    m_screen->SetTaskbarPainter(
        [this](QPainter& p, const QRect& rect, const framework::TaskbarState& state) {
            PaintTaskbar(p, rect, state, m_screen->font());
        });

    if (m_options.bezel)
        m_bezel = std::make_unique<Bezel>(m_screen.get(), m_options.host.fullscreen,
                                          [this] { PressPower(); });

    m_pages = std::make_unique<PageNavigation>(
        *m_screen, [this] { return m_locked; }, [this] { SwitchOff(); });
    m_offScreen = new OffScreen(m_screen.get(), [this] { SwitchOn(); });
    framework::MarkHostControl(m_offScreen);
    m_closeGuard =
        std::make_unique<CloseGuard>(Window(), [this] { return m_locked || m_promptDepth > 0; });

    // The loaded applet shares the shell's platform library: its power-off key and reboot
    // arrive here directly.
    m_powerListener =
        platform::AddPowerListener([this](platform::PowerEvent event) { PowerRequested(event); });
    // Last, once every piece the filter asks exists.
    m_screen->installEventFilter(this);
    qApp->installEventFilter(this);
}

HandheldShell::~HandheldShell() {
    // The filter asks pieces that go now.
    qApp->removeEventFilter(this);
    m_screen->removeEventFilter(this);
    m_closeGuard.reset();
    platform::RemovePowerListener(m_powerListener);
    m_lockPage.reset();
    m_pages.reset();
    // The screen goes before the bezel that holds it.
    m_screen.reset();
    m_bezel.reset();
}

QWidget* HandheldShell::Window() const {
    return m_bezel ? m_bezel->Widget() : static_cast<QWidget*>(m_screen.get());
}

ControlPanelPage& HandheldShell::ControlPanel() {
    return m_pages->ControlPanel();
}

void HandheldShell::Show() {
    if (m_bezel && !m_options.host.fullscreen) {
        m_bezel->Widget()->show();
        m_bezel->Widget()->activateWindow();
    } else {
        framework::ShowDeviceScreen(*m_screen, m_options.host,
                                    m_bezel ? m_bezel->PowerButton() : nullptr);
    }
    m_closeGuard->Watch();
}

void HandheldShell::Boot() {
    // A restart that was asked for but not completed (a hard reset erases the device now).
    if (!platform::RestartDevice())
        std::fprintf(stderr, "handheld: the hard reset could not be completed\n");
    std::string error;
    if (!InstallOnStart(&error)) std::fprintf(stderr, "handheld: %s\n", error.c_str());
    m_pages->ControlPanel().Refresh();
    ShowToday();
    m_pages->StartClock();
    if (const char* note = std::getenv(kRestartNote)) {
        const bool erased = std::string(note) == "hard-reset";
        unsetenv(kRestartNote);
        if (erased)
            QTimer::singleShot(0, this, [] {
                framework::ShowMessageBox(nullptr,
                                          u"The device was hard-reset: its files and settings "
                                          u"are erased, as on a new device.",
                                          u"Handheld", framework::mb::kOk);
            });
    }
    // A device that starts counts as having been off for longer than any idle period.
    if (PowerOnPasswordState() != PasswordState::Inactive)
        QTimer::singleShot(0, this, [this] { RunPowerOnPassword(); });
}

void HandheldShell::ShowToday() {
    m_pages->ShowToday();
}

void HandheldShell::ShowControlPanel() {
    m_pages->ShowControlPanel();
}

void HandheldShell::PressPower() {
    if (m_power.IsOn())
        SwitchOff();
    else
        SwitchOn();
}

void HandheldShell::SetPretendOffMinutes(std::optional<uint32_t> minutes) {
    m_offScreen->SetPretendMinutes(minutes);
}

void HandheldShell::SwitchOff() {
    if (!m_power.SwitchOff(NowMs())) return;
    m_offScreen->Blank(ActivePeriodMinutes(), m_offByGate ? GateOffText() : QString());
    m_offByGate = false;
    // Whatever is on the screen (a gate's pad) installed its filters after the shell's: the
    // shell must see input first, so that a dark device takes none (the newest filter runs
    // first).
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    Notify();
}

void HandheldShell::SwitchOn() {
    const std::optional<uint64_t> offMs = m_power.SwitchOn(NowMs(), m_offScreen->PretendMinutes());
    if (!offMs) return;
    m_offScreen->Unblank();
    Notify();
    // A gate that switched the device off waits for this, and goes on by itself.
    platform::NotifyPoweredOn();
    if (m_promptDepth > 0) return;
    if (PromptDueAtPowerOn(m_locked, PowerOnPasswordState(), *offMs, ActivePeriodMinutes()))
        RunPowerOnPassword();
}

void HandheldShell::Lock() {
    if (!m_lockPage) {
        m_lockPage = std::make_unique<ShellPage>(u"HandheldLock", u"Locked");
        QPalette pal = m_lockPage->Widget()->palette();
        pal.setColor(QPalette::Window, QColor(10, 40, 120));
        m_lockPage->Widget()->setPalette(pal);
        framework::ShellFullScreen(*m_lockPage, framework::kShellHideStartIcon);
    }
    m_lockPage->Bring();
    if (m_locked) return;
    m_locked = true;
    m_pages->Disable();
}

void HandheldShell::Release() {
    if (!m_locked) return;
    m_pages->Restore();
    m_locked = false;
    m_lockPage.reset();
    m_pages->Today().Refresh();
    m_screen->TaskbarChanged();
}

void HandheldShell::ReportLockProblem() {
    const std::u16string problem = PasswordStateProblem(PowerOnPasswordState());
    if (problem.empty()) return;
    std::fprintf(stderr, "handheld: %s\n", platform::ToUtf8(problem).c_str());
    framework::ShowMessageBox(m_lockPage.get(), problem, u"Handheld",
                              framework::mb::kOk | framework::mb::kIconExclamation);
}

void HandheldShell::RunPowerOnPassword() {
    if (m_promptDepth > 0 || m_power.Restarting()) return;
    Lock();
    ++m_promptDepth;
    ReportLockProblem();
    bool released = false;
    bool restored = false;
    while (!released && !m_power.Restarting()) {
        if (RedirectedPrompt(&restored)) {
            released = true;
            break;
        }
        if (m_power.Restarting()) break;
        // No library answers, or its text did not check: the system password itself.
        ShellPasswordDialog dialog(m_lockPage.get());
        if (dialog.DoModal() != framework::IDOK) break;  // stays locked
        released = true;
    }
    --m_promptDepth;
    if (!released) return;
    Release();
    Notify();
    if (restored) {
        const std::u16string note = RestorationNote(PowerOnPasswordState());
        std::fprintf(stderr, "handheld: %s\n", platform::ToUtf8(note).c_str());
        framework::ShowMessageBox(nullptr, note, u"Handheld", framework::mb::kOk);
    }
}

QString HandheldShell::GateOffText() const {
    AttemptsNotice* notice = Notice();
    if (notice) notice->Refresh();
    return GateOffReason(notice && notice->LimitReached(), LockFailAction(), LockAllowsPassword());
}

AttemptsNotice* HandheldShell::Notice() const {
    return m_bezel ? m_bezel->Notice() : nullptr;
}

bool HandheldShell::RedirectedPrompt(bool* restored) {
    const std::optional<std::u16string> redirect = ReadRedirect();
    if (!redirect) return false;
    std::string error;
    ::PromptForPasswdFunction prompt = LoadRedirectPrompt(*redirect, &error);
    if (!prompt) {
        std::fprintf(stderr, "handheld: %s\n", error.c_str());
        return false;
    }
    if (AttemptsNotice* notice = Notice()) notice->Start();
    std::optional<platform::Secret> answer = RunRedirectPrompt(prompt, m_lockPage->GetSafeHwnd());
    if (AttemptsNotice* notice = Notice()) notice->Stop();
    const PromptVerdict verdict = JudgePromptAnswer(answer);
    if (verdict == PromptVerdict::Restored) *restored = true;
    return verdict != PromptVerdict::Locked;
}

void HandheldShell::PowerRequested(platform::PowerEvent event) {
    if (m_power.Request(event)) QTimer::singleShot(0, this, [this] { TakePowerRequest(); });
}

void HandheldShell::TakePowerRequest() {
    switch (m_power.TakeRequest()) {
        case PowerCycle::Step::Restart:
            Restart();
            break;
        case PowerCycle::Step::SwitchOff:
            // Asked for while the power-on prompt runs: the gate's own power-down.
            m_offByGate = m_promptDepth > 0;
            SwitchOff();
            break;
        case PowerCycle::Step::None:
            break;
    }
}

void HandheldShell::Restart() {
    if (!m_power.BeginRestart()) return;
    m_offScreen->Blank(ActivePeriodMinutes());
    const bool hardReset = platform::CleanStartMarked();
    if (!platform::RestartDevice()) {
        std::fprintf(stderr, "handheld: the hard reset could not be completed\n");
        // Restarting would come back to the same failures and the same hard reset, again and
        // again: the device says so and stays off instead.
        m_power.RestartedInPlace();
        m_offScreen->Unblank();
        framework::ShowMessageBox(nullptr,
                                  u"The hard reset could not erase the device. It switches off; "
                                  u"switch it on to try again.",
                                  u"Handheld", framework::mb::kOk);
        SwitchOff();
        return;
    }
    if (hardReset) setenv(kRestartNote, "hard-reset", 1);
    if (m_options.restart) {
        m_options.restart();
        return;
    }
    // Without a way to start afresh the shell starts over in place, which it can only do with
    // no prompt on the stack.
    if (m_promptDepth > 0) return;
    m_power.RestartedInPlace();
    Release();
    m_offScreen->Unblank();
    Boot();
}

void HandheldShell::Notify() {
    if (m_listener) m_listener(m_power.IsOn());
}

// One filter for the whole application, so that the concerns judge each event in this order:
// the locked window's close, the power key, a switched-off device's input, the Start icon.
bool HandheldShell::eventFilter(QObject* watched, QEvent* event) {
    if (m_closeGuard->Refuse(watched, event)) return true;
    const QEvent::Type type = event->type();
    // The gate's windows come and go as attempts are counted: the notice reads the count anew.
    if (type == QEvent::Show && m_promptDepth > 0)
        if (AttemptsNotice* notice = Notice(); notice && notice->Running()) notice->Refresh();
    if (type == QEvent::KeyPress && IsPowerKey(static_cast<QKeyEvent*>(event)->key())) {
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) PressPower();
        return true;
    }
    if (!m_power.IsOn() && IsUserInput(type)) {
        // The window hands its input on to its widgets, where it is judged.
        if (!watched->isWidgetType()) return QObject::eventFilter(watched, event);
        // A switched-off device takes no input; only the shell's own controls around the
        // blank screen (the power button, the "switched off for" choice) still work. They get
        // their events the usual way, through the filters of their widgets (a list's popup
        // needs those), and anyone waiting for the device to run again passes them by.
        return !framework::IsHostControl(watched);
    }
    if (m_pages->StartIconTapped(watched, event, m_power.IsOn())) return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace handheld
