#include "hosts/handheld/handheld_shell.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "framework/dialog.h"
#include "framework/message_box.h"
#include "framework/message_queue.h"
#include "framework/shell.h"
#include "hosts/handheld/control_panel.h"
#include "hosts/handheld/installation.h"
#include "hosts/handheld/off_screen.h"
#include "hosts/handheld/redirect_prompt.h"
#include "hosts/handheld/shell_page.h"
#include "hosts/handheld/shell_password_dialog.h"
#include "hosts/handheld/shell_policy.h"
#include "hosts/handheld/system_password.h"
#include "hosts/handheld/taskbar.h"
#include "hosts/handheld/today_page.h"
#include "hosts/handheld/window_watch.h"
#include "platform/power.h"
#include "platform/utf16.h"

namespace handheld {
namespace {

constexpr int kClockMs = 10000;

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
    }
}

bool IsPowerKey(int key) {
    return key == Qt::Key_F12 || key == Qt::Key_PowerOff || key == Qt::Key_PowerDown ||
           key == Qt::Key_Sleep || key == Qt::Key_Suspend;
}

QIcon PowerIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 40, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(2.5, 3, 11, 11), 120 * 16, 300 * 16);
    p.drawLine(QPointF(8, 1.5), QPointF(8, 7.5));
    return QIcon(pixmap);
}

// Survives the restart of the program, so that the new shell can say what happened.
constexpr char kRestartNote[] = "SCRIVLOCK_HANDHELD_RESTART";

void Wipe(std::u16string& secret) {
    for (char16_t& c : secret)
        c = 0;
    secret.clear();
}

}  // namespace

HandheldShell::HandheldShell(Options options) : m_options(std::move(options)) {
    m_screen = std::make_unique<framework::DeviceScreen>();
    m_screen->SetTaskbarPainter(
        [this](QPainter& p, const QRect& rect, const framework::TaskbarState& state) {
            PaintTaskbar(p, rect, state, m_screen->font());
        });
    m_screen->installEventFilter(this);
    qApp->installEventFilter(this);

    if (m_options.bezel) {
        // Full screen: the display is dark around the device, the power button beside it.
        const bool full = m_options.host.fullscreen;
        m_bezel = std::make_unique<QWidget>();
        m_bezel->setWindowTitle("Handheld");
        QPalette pal = m_bezel->palette();
        pal.setColor(QPalette::Window, full ? QColor(Qt::black) : QColor(48, 52, 60));
        m_bezel->setPalette(pal);
        m_bezel->setAutoFillBackground(true);
        QFont font("Liberation Sans");
        font.setPixelSize(12);
        m_bezel->setFont(font);
        m_screen->setParent(m_bezel.get());
        auto* power = new QPushButton(PowerIcon(), "Power", m_bezel.get());
        power->setObjectName("power");
        power->setToolTip("Switch the device off or on (F12)");
        power->setFocusPolicy(Qt::NoFocus);
        framework::MarkHostControl(power);
        connect(power, &QPushButton::clicked, this, [this] { PressPower(); });
        if (full) {
            power->setFixedSize(framework::kFullScreenPowerSize);
        } else {
            auto* layout = new QVBoxLayout(m_bezel.get());
            layout->setContentsMargins(12, 12, 12, 8);
            layout->setSpacing(6);
            layout->addWidget(m_screen.get(), 0, Qt::AlignHCenter);
            auto* row = new QHBoxLayout;
            row->addStretch(1);
            row->addWidget(power);
            layout->addLayout(row);
        }
    }

    m_today = std::make_unique<TodayPage>([this] { ShowControlPanel(); }, [this] { SwitchOff(); });
    m_controlPanel = std::make_unique<ControlPanelPage>();
    m_offScreen = new OffScreen(m_screen.get(), [this] { SwitchOn(); });
    framework::MarkHostControl(m_offScreen);

    m_clock.setInterval(kClockMs);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        m_screen->update(framework::DeviceScreen::TaskbarRect());
        m_today->Refresh();
    });
    // The loaded applet shares the shell's platform library: its power-off key and reboot
    // arrive here directly.
    m_powerListener =
        platform::AddPowerListener([this](platform::PowerEvent event) { PowerRequested(event); });
}

HandheldShell::~HandheldShell() {
    m_windowWatch.reset();
    platform::RemovePowerListener(m_powerListener);
    qApp->removeEventFilter(this);
    m_lockPage.reset();
    m_controlPanel.reset();
    m_today.reset();
    // The screen goes before the bezel that holds it.
    m_screen.reset();
    m_bezel.reset();
}

QWidget* HandheldShell::Window() const {
    return m_bezel ? m_bezel.get() : static_cast<QWidget*>(m_screen.get());
}

void HandheldShell::Show() {
    if (m_bezel && !m_options.host.fullscreen) {
        m_bezel->show();
        m_bezel->activateWindow();
    } else {
        framework::ShowDeviceScreen(*m_screen, m_options.host,
                                    m_bezel ? m_bezel->findChild<QWidget*>("power") : nullptr);
    }
    if (!m_windowWatch)
        m_windowWatch = std::make_unique<WindowWatch>(Window(), [this] { WindowGone(); });
}

void HandheldShell::WindowGone() {
    if (m_locked || m_promptDepth > 0) {
        // Nothing can be shown or answered any more, and the stack of prompts cannot be
        // unwound: the program ends as it stands, and the next start asks at once.
        std::fputs(
            "handheld: the device's window was destroyed while the device is locked: the "
            "program ends here, and the device stays locked\n",
            stderr);
        std::fflush(nullptr);
        std::_Exit(framework::kAbandonedModalExitStatus);
    }
    std::fputs("handheld: the device's window was destroyed: the program ends\n", stderr);
    QCoreApplication::exit(1);
}

void HandheldShell::Boot() {
    // A restart that was asked for but not completed (a hard reset erases the device now).
    if (!platform::RestartDevice())
        std::fprintf(stderr, "handheld: the hard reset could not be completed\n");
    std::string error;
    if (!InstallOnStart(&error)) std::fprintf(stderr, "handheld: %s\n", error.c_str());
    m_controlPanel->Refresh();
    ShowToday();
    m_clock.start();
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

// Only the page in front is shown: a dialog opened without an owner takes the topmost enabled
// window as its owner, and that must never be a page hidden behind the dialogs.
void HandheldShell::ShowToday() {
    if (m_locked) return;
    m_today->Refresh();
    m_controlPanel->ShowWindow(framework::ShowCommand::Hide);
    m_today->Bring();
}

void HandheldShell::ShowControlPanel() {
    if (m_locked) return;
    m_controlPanel->Refresh();
    m_today->ShowWindow(framework::ShowCommand::Hide);
    m_controlPanel->Bring();
}

void HandheldShell::PressPower() {
    if (m_on)
        SwitchOff();
    else
        SwitchOn();
}

void HandheldShell::SetPretendOffMinutes(std::optional<uint32_t> minutes) {
    m_offScreen->SetPretendMinutes(minutes);
}

void HandheldShell::SwitchOff() {
    if (!m_on) return;
    m_on = false;
    m_offSince.start();
    m_offScreen->Blank(ActivePeriodMinutes());
    // A prompt that switched the device off waits for the first input to come; the shell must
    // see input before it does, so that only switching on wakes it (the newest filter runs
    // first).
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    Notify();
}

void HandheldShell::SwitchOn() {
    if (m_on) return;
    uint64_t offMs = static_cast<uint64_t>(m_offSince.elapsed());
    if (const std::optional<uint32_t> pretend = m_offScreen->PretendMinutes())
        offMs = std::max<uint64_t>(offMs, static_cast<uint64_t>(*pretend) * 60000u);
    m_on = true;
    m_offScreen->Unblank();
    Notify();
    WakeWaitingPrompt();
    // A prompt on the stack goes on by itself.
    if (m_promptDepth > 0) return;
    const PasswordState password = PowerOnPasswordState();
    if (m_locked ||
        (password != PasswordState::Inactive && IdlePeriodExceeded(offMs, ActivePeriodMinutes())))
        RunPowerOnPassword();
}

void HandheldShell::WakeWaitingPrompt() {
    // Coming back on queues one input for the thread: whoever waits for the device to run
    // again (the gate after its power-off) takes it; otherwise it lands harmlessly on the
    // taskbar's title.
    QWidget* target = m_screen.get();
    const QPointF where(framework::kScreenWidth / 2.0, framework::kTaskbarHeight / 2.0);
    QCoreApplication::postEvent(
        target, new QMouseEvent(QEvent::MouseButtonPress, where, target->mapToGlobal(where),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        target, new QMouseEvent(QEvent::MouseButtonRelease, where, target->mapToGlobal(where),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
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
    // Covered is not enough: nothing behind the lock may take the focus (a Tab from the
    // prompt) or a click until the owner is recognised.
    m_pagesEnabled = {m_today->Widget()->isEnabled(), m_controlPanel->Widget()->isEnabled()};
    m_today->Widget()->setEnabled(false);
    m_controlPanel->Widget()->setEnabled(false);
}

void HandheldShell::Release() {
    if (!m_locked) return;
    m_today->Widget()->setEnabled(m_pagesEnabled.first);
    m_controlPanel->Widget()->setEnabled(m_pagesEnabled.second);
    m_locked = false;
    m_lockPage.reset();
    m_today->Refresh();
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
    if (m_promptDepth > 0 || m_restarting) return;
    Lock();
    ++m_promptDepth;
    ReportLockProblem();
    bool released = false;
    bool restored = false;
    while (!released && !m_restarting) {
        const std::optional<bool> redirected = RedirectedPrompt(&restored);
        if (redirected.value_or(false)) {
            released = true;
            break;
        }
        if (m_restarting) break;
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
        const std::u16string note =
            PowerOnPasswordState() == PasswordState::Active
                ? u"The system password could not be checked. It was restored from the owner's "
                  u"password, and the power-on password is on."
                : u"The system password could not be checked. It was restored, and the power-on "
                  u"password is off.";
        std::fprintf(stderr, "handheld: %s\n", platform::ToUtf8(note).c_str());
        framework::ShowMessageBox(nullptr, note, u"Handheld", framework::mb::kOk);
    }
}

std::optional<bool> HandheldShell::RedirectedPrompt(bool* restored) {
    const std::optional<std::u16string> redirect = ReadRedirect();
    if (!redirect) return std::nullopt;
    std::string error;
    ::PromptForPasswdFunction prompt = LoadRedirectPrompt(*redirect, &error);
    if (!prompt) {
        std::fprintf(stderr, "handheld: %s\n", error.c_str());
        return std::nullopt;
    }
    std::optional<std::u16string> password = RunRedirectPrompt(prompt, m_lockPage->GetSafeHwnd());
    if (!password) return false;
    bool ok = CheckSystemPassword(*password);
    // The prompt recognised the owner, but the system password to check its text against is
    // lost: that text is the owner's password, the one the system password was set from.
    if (!ok && RestoreSystemPassword(*password)) ok = *restored = true;
    Wipe(*password);
    if (!ok)
        std::fprintf(stderr,
                     "handheld: the power-on prompt's password does not match the system "
                     "password\n");
    return ok;
}

// Acted on once the caller's turn of the event loop is over, never inside the caller (the gate
// goes on to wait for the device to run again). A reboot outranks a power-off asked for with
// it: the gate's hard reset asks for both.
void HandheldShell::PowerRequested(platform::PowerEvent event) {
    if (event == platform::PowerEvent::PowerKeyDown) return;
    const bool queued = m_powerRequest.has_value();
    if (!queued || event == platform::PowerEvent::Reboot) m_powerRequest = event;
    if (!queued) QTimer::singleShot(0, this, [this] { TakePowerRequest(); });
}

void HandheldShell::TakePowerRequest() {
    const std::optional<platform::PowerEvent> request = std::exchange(m_powerRequest, {});
    if (request == platform::PowerEvent::Reboot)
        Restart();
    else if (request == platform::PowerEvent::PowerKeyUp)
        SwitchOff();
}

void HandheldShell::Restart() {
    if (m_restarting) return;
    m_restarting = true;
    m_offScreen->Blank(ActivePeriodMinutes());
    const bool hardReset = platform::CleanStartMarked();
    if (!platform::RestartDevice())
        std::fprintf(stderr, "handheld: the hard reset could not be completed\n");
    if (hardReset) setenv(kRestartNote, "hard-reset", 1);
    if (m_options.restart) {
        m_options.restart();
        return;
    }
    // Without a way to start afresh the shell starts over in place, which it can only do with
    // no prompt on the stack.
    if (m_promptDepth > 0) return;
    m_restarting = false;
    Release();
    m_on = true;
    m_offScreen->Unblank();
    Boot();
}

bool HandheldShell::StartMenuAllowed() const {
    if (!m_on || m_locked) return false;
    // Only over the shell's own pages, never over a running dialog.
    framework::CWnd* active = framework::CWnd::GetActiveWindow();
    return active == m_today.get() || active == m_controlPanel.get();
}

void HandheldShell::ShowStartMenu() {
    QMenu menu(m_screen.get());
    menu.addAction("Today", [this] { ShowToday(); });
    menu.addAction("Control Panel", [this] { ShowControlPanel(); });
    menu.addSeparator();
    menu.addAction("Switch off", [this] { SwitchOff(); });
    menu.exec(m_screen->mapToGlobal(QPoint(0, framework::kTaskbarHeight)));
}

void HandheldShell::Notify() {
    if (m_listener) m_listener(m_on);
}

bool HandheldShell::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Close && watched == Window() && (m_locked || m_promptDepth > 0)) {
        event->ignore();
        std::fputs("handheld: the device is locked: its window stays until the owner unlocks it\n",
                   stderr);
        return true;
    }
    if (type == QEvent::KeyPress && IsPowerKey(static_cast<QKeyEvent*>(event)->key())) {
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) PressPower();
        return true;
    }
    if (!m_on && IsInput(type)) {
        // The window hands its input on to its widgets, where it is judged.
        if (!watched->isWidgetType()) return QObject::eventFilter(watched, event);
        // A switched-off device takes no input; only the shell's own controls around the
        // blank screen (the power button, the "switched off for" choice) still work. They get
        // their events the usual way, through the filters of their widgets (a list's popup
        // needs those), and anyone waiting for the device to run again passes them by.
        return !framework::IsHostControl(watched);
    }
    if (watched == m_screen.get() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (kStartIconRect.contains(mouse->position().toPoint()) &&
            m_screen->Taskbar().startIconVisible && StartMenuAllowed()) {
            ShowStartMenu();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace handheld
