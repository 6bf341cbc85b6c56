#include "hosts/desktop/desktop_lock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "framework/shell.h"
#include "hosts/core/attempts_notice.h"
#include "hosts/core/redirect_prompt.h"
#include "hosts/core/release_rule.h"
#include "hosts/core/shell_policy.h"
#include "hosts/core/system_password.h"
#include "hosts/desktop/account_prompt.h"
#include "hosts/desktop/active_window_log.h"
#include "hosts/desktop/focus_cycle.h"
#include "hosts/desktop/lockout_screen.h"
#include "hosts/desktop/lockout_wait.h"
#include "hosts/desktop/session_end.h"
#include "hosts/desktop/verbose_log.h"
#include "platform/auth_log.h"
#include "platform/device_root.h"
#include "platform/library_dir.h"
#include "platform/power.h"

namespace desktop {
namespace {

constexpr int kDefaultIdleSeconds = 300;

int IdleSeconds() {
    // The same setting as xsecurelock's own module: how long a prompt waits for input.
    const char* text = std::getenv("XSECURELOCK_AUTH_TIMEOUT");
    if (!text || !*text) return kDefaultIdleSeconds;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end || value < 5 || value > 86400 ? kDefaultIdleSeconds : static_cast<int>(value);
}

bool IsReturnPress(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// What the gate's last attempt was, so that the module says truly how it was released; a
// failure is heard before the gate offers its next attempt.
class LastAttempt : public platform::AuthLogSink {
  public:
    explicit LastAttempt(std::function<void()> failed) : m_failed(std::move(failed)) {}
    void Write(const platform::AuthLogEntry& entry) override {
        if (entry.outcome) m_outcome = entry.outcome;
        if (entry.outcome == platform::GateOutcome::SignatureMismatched ||
            entry.outcome == platform::GateOutcome::PasswordRefused)
            m_failed();
    }
    std::string ReleasedBy() const {
        if (m_outcome == platform::GateOutcome::SignatureMatched) return "signature";
        if (m_outcome == platform::GateOutcome::PasswordAccepted) return "fallback password";
        return "the gate";
    }
    bool NotRecorded() const { return m_outcome == platform::GateOutcome::NotRecorded; }

  private:
    std::function<void()> m_failed;
    std::optional<platform::GateOutcome> m_outcome;
};

// The gate's limit: its third failure in a row brings the action.
constexpr uint32_t kFailLimit = 3;

// Whether the gate's next attempt can end in a lockout, by the stored count; a count that
// cannot be read may be that one.
bool NextAttemptCanLockOut() {
    const std::optional<uint32_t> count = handheld::ReadLockFailCount();
    return !count || *count + 1 >= kFailLimit;
}

uint64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace

DesktopLock::DesktopLock(const LockLayout& layout, std::string endSessionCommand,
                         uint64_t lockoutMinuteMs, bool stopAtLockout)
    : m_layout(layout), m_endSession(std::move(endSessionCommand)), m_stopAtLockout(stopAtLockout) {
    m_wait = std::make_unique<LockoutWait>(
        platform::DeviceFile(platform::DeviceRoot(), kLockoutWaitName), SystemBootTime,
        lockoutMinuteMs);
    m_window = std::make_unique<QWidget>();
    m_window->setObjectName("scrivlockLock");
    m_window->setAttribute(Qt::WA_NativeWindow);
    QPalette pal = m_window->palette();
    // Only the background: the device's windows below inherit the rest.
    pal.setColor(QPalette::Window, QColor(16, 20, 28));
    m_window->setPalette(pal);
    m_window->setAutoFillBackground(true);
    m_window->setGeometry(0, 0, layout.width, layout.height);

    framework::DeviceScreen::Options options;
    m_screen = new framework::DeviceScreen(options);
    m_screen->setParent(m_window.get());
    m_screen->move(layout.screenLeft, layout.screenTop);
    m_screen->show();

    // Below the device screen when there is room, else over its lower edge.
    m_accountButton = new QPushButton("Account password", m_window.get());
    m_accountButton->setObjectName("accountButton");
    // Tab reaches it from the pad's "Password" and back, for an owner without a pointer.
    m_accountButton->setFocusPolicy(Qt::TabFocus);
    m_accountButton->installEventFilter(this);
    m_accountButton->adjustSize();
    const int below = layout.screenTop + framework::kScreenHeight + 4;
    const int buttonTop = below + m_accountButton->height() <= layout.height
                              ? below
                              : layout.height - m_accountButton->height();
    m_accountButton->move((layout.width - m_accountButton->width()) / 2, buttonTop);
    const QRect b = m_accountButton->geometry();
    VerboseLine("auth_scrivlock: account password button at %d %d %d %d", b.x() * layout.zoom,
                b.y() * layout.zoom, b.width() * layout.zoom, b.height() * layout.zoom);

    PlaceAttemptsNotice();

    m_note = new QLabel(m_window.get());
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    QPalette notePal = m_note->palette();
    notePal.setColor(QPalette::WindowText, QColor(210, 214, 222));
    m_note->setPalette(notePal);
    m_note->setGeometry(0, std::max(0, layout.screenTop - 40), layout.width, 36);
    m_note->hide();

    m_lockoutScreen =
        new LockoutScreen(m_window.get(), QRect(layout.screenLeft, layout.screenTop,
                                                framework::kScreenWidth, framework::kScreenHeight));
    m_account = new AccountPrompt(m_window.get(), [this] { Leave(kExitUnlocked, "account"); });
    m_focusCycle = std::make_unique<FocusCycle>(m_window.get());
    qApp->installEventFilter(m_focusCycle.get());
    connect(m_accountButton, &QPushButton::clicked, this, [this] { m_account->Open(); });

    LogActiveWindow(*m_screen, "auth_scrivlock");
    m_powerListener =
        platform::AddPowerListener([this](platform::PowerEvent event) { PowerRequested(event); });
    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleSeconds() * 1000);
    connect(&m_idle, &QTimer::timeout, this, [this] { Leave(kExitLocked, "idle"); });
}

DesktopLock::~DesktopLock() {
    qApp->removeEventFilter(m_focusCycle.get());
    platform::RemovePowerListener(m_powerListener);
}

QWidget* DesktopLock::KeyTarget() const {
    if (m_account->IsOpen()) return m_account->KeyTarget();
    // No gate while the lockout's wait runs: keys reach nothing but the account password.
    if (m_lockoutScreen->Waiting()) return nullptr;
    // The focused control of the window in front, else that window (Return, Escape).
    framework::CWnd* active = framework::CWnd::GetActiveWindow();
    QWidget* front = active ? active->Widget() : nullptr;
    // The window is never active under xsecurelock's grab: its focus is the one the window
    // keeps, not the application's. Tab may have moved it to the account password's button.
    QWidget* focus = m_window->focusWidget();
    if (focus == m_accountButton) return focus;
    if (front && focus && front->isAncestorOf(focus) && focus->isEnabled()) return focus;
    return front;
}

void DesktopLock::PlaceAttemptsNotice() {
    // The desktop's words: the hard reset erases Scrivlock's device and ends the session; a
    // power-down here is a lockout whose next signature waits.
    static constexpr handheld::LastAttemptWords kWords{
        "Last attempt: a failure erases the device and ends the session",
        "Last attempt: a failure locks the signature out for a while"};
    m_attempts = new handheld::AttemptsNotice(m_window.get(), kWords);
    QFont font = m_attempts->font();
    font.setPixelSize(10);
    m_attempts->setFont(font);
    QPalette pal = m_attempts->palette();
    pal.setColor(QPalette::WindowText, QColor(230, 200, 120));
    m_attempts->setPalette(pal);
    m_attempts->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_attempts->SetChangeListener([](const QString& text) {
        VerboseLine("auth_scrivlock: attempts notice '%s'", text.toUtf8().constData());
    });
    // Beside the account password's button, below the device screen.
    const QRect b = m_accountButton->geometry();
    const int left = b.right() + 8;
    const int height = std::max(b.height(), 26);
    const int top = std::min(b.top(), m_layout.height - height);
    m_attempts->setGeometry(left, std::max(0, top), std::max(0, m_layout.width - left - 4), height);
}

void DesktopLock::Touched() {
    m_idle.start();
}

void DesktopLock::ShowNote(const QString& text) {
    std::fprintf(stderr, "auth_scrivlock: %s\n", text.toUtf8().constData());
    m_note->setText(text);
    m_note->show();
}

QWidget* DesktopLock::DeviceScreen() const {
    return m_screen;
}

bool DesktopLock::AccountOpen() const {
    return m_account->IsOpen();
}

void DesktopLock::ShowAccountOnly(const QString& why) {
    ShowNote(why + " Only the account password unlocks.");
    m_account->Open();
}

void DesktopLock::LeaveLocked(const char* why) {
    Leave(kExitLocked, why);
}

void DesktopLock::Leave(int code, const char* why) {
    // The owner is in: the next lockout waits the shortest again. Any other end but a lockout
    // takes back the wait this module armed.
    std::string error;
    if (code == kExitUnlocked && !m_wait->Clear(&error))
        std::fprintf(stderr, "auth_scrivlock: the lockout's wait stays: %s\n", error.c_str());
    if (code != kExitUnlocked && m_wait->Armed() && !m_wait->Disarm(&error))
        std::fprintf(stderr, "auth_scrivlock: the armed wait stays: %s\n", error.c_str());
    VerboseLine("auth_scrivlock: exit %d (%s) at %llu", code, why,
                static_cast<unsigned long long>(MonotonicMs()));
    std::fflush(nullptr);
    // Nothing of the gate may run on after a verdict: no destructors, no atexit.
    std::_Exit(code);
}

void DesktopLock::Run() {
    m_idle.start();

    // Only the setup makes a device: a lock on a missing one must not leave an empty one.
    if (platform::ExistingDeviceRoot().empty()) {
        ShowAccountOnly("Scrivlock is not set up on this desktop.");
        return;
    }
    const handheld::PasswordState state = handheld::PowerOnPasswordState();
    if (state == handheld::PasswordState::Unknown) {
        ShowAccountOnly("The device's system password library cannot be loaded.");
        return;
    }
    if (state == handheld::PasswordState::Inactive) {
        ShowAccountOnly("Scrivlock is off on this device.");
        return;
    }
    // Damaged or missing while the lock is on: still locked, as on the handheld, and the gate
    // may restore it once it recognised the owner.
    const std::u16string problem = handheld::PasswordStateProblem(state);
    if (!problem.empty()) ShowNote(QString::fromStdU16String(problem));
    const std::optional<std::u16string> redirect = handheld::ReadRedirect();
    if (!redirect) {
        ShowAccountOnly("Scrivlock is not installed on this device.");
        return;
    }
    std::string error;
    // The applet of this module's own installation, never the device's copy that "Redirect"
    // names: the device root is the session's, and any program of the session can write it.
    ::PromptForPasswdFunction prompt =
        handheld::LoadPromptFromLibrary(platform::SystemLibrary("libscrivlock.so"), &error);
    if (!prompt) {
        ShowAccountOnly(QString::fromStdString("The lock cannot load: " + error));
        return;
    }

    WaitThenRunGate(prompt);
}

void DesktopLock::WaitThenRunGate(::PromptForPasswdFunction prompt) {
    const uint64_t waitMs = m_wait->RemainingMs();
    if (!m_wait->Problem().empty()) ShowNote(QString::fromStdString(m_wait->Problem()));
    if (waitMs == 0) {
        // The wait that follows the attempt is kept before the attempt is taken; where it
        // cannot be, no attempt is taken at all.
        std::string error;
        if (NextAttemptCanLockOut() && !m_wait->Arm(&error)) {
            ShowAccountOnly(QString::fromStdString(
                "The wait after a lockout cannot be recorded, so the pad takes no attempt (" +
                error + ")."));
            return;
        }
        RunGate(prompt);
        return;
    }
    // The gate comes once the wait is over, in this module or the next one; the record is
    // asked again then.
    m_lockoutScreen->Start(waitMs, m_wait->Lockouts(), [this, prompt] { WaitThenRunGate(prompt); });
    m_accountButton->raise();
}

void DesktopLock::RunGate(::PromptForPasswdFunction prompt) {
    m_gateStarted = true;
    m_attempts->Start();
    qApp->installEventFilter(this);
    m_lockPage = std::make_unique<framework::CWnd>();
    m_lockPage->CreateEx(framework::CWnd::RegisterWindowClass(u"ScrivlockDesktopLock"), u"Locked",
                         framework::kWorkArea, true);
    framework::ShellFullScreen(*m_lockPage, framework::kShellHideStartIcon);

    // Runs until the gate has released the device; its power-downs leave the process.
    LastAttempt last([this] {
        // A failure: before the gate offers its next attempt, the wait that attempt may bring
        // is armed, or the module leaves before it is offered.
        std::string error;
        if (NextAttemptCanLockOut() && !m_wait->Arm(&error)) {
            std::fprintf(stderr, "auth_scrivlock: the lockout's wait cannot be armed: %s\n",
                         error.c_str());
            Leave(kExitLocked, "the lockout's wait cannot be armed");
        }
    });
    const platform::ScopedAuthLogSink hearing(&last);
    m_lastNotRecorded = [&last] { return last.NotRecorded(); };
    std::optional<platform::Secret> text =
        handheld::RunRedirectPrompt(prompt, m_lockPage->GetSafeHwnd());
    if (!text) Leave(kExitLocked, "the gate returned nothing");
    // The handheld's release rule: the text must check against the system password, or restore
    // a system password that is lost.
    const std::string how = last.ReleasedBy();
    switch (handheld::JudgePromptAnswer(text)) {
        case handheld::PromptVerdict::Restored:
            Leave(kExitUnlocked, (how + "; the system password was restored").c_str());
        case handheld::PromptVerdict::Released:
            Leave(kExitUnlocked, how.c_str());
        case handheld::PromptVerdict::Locked:
            break;
    }
    ShowAccountOnly("The gate's password does not match the system password.");
}

bool DesktopLock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_accountButton && IsReturnPress(event)) {
        m_account->Open();
        return true;
    }
    // When the gate's first dialog is drawn (for the figures of the README).
    if (!m_painted && m_gateStarted && event->type() == QEvent::Paint && watched != m_screen &&
        watched->isWidgetType() && m_screen->isAncestorOf(static_cast<QWidget*>(watched)) &&
        static_cast<QWidget*>(watched)->window() == m_window.get() &&
        static_cast<QWidget*>(watched) != m_lockPage->Widget()) {
        m_painted = true;
        VerboseLine("auth_scrivlock: pad painted at %llu",
                    static_cast<unsigned long long>(MonotonicMs()));
        qApp->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

void DesktopLock::PowerRequested(platform::PowerEvent event) {
    // The gate's power-off request (platform::RequestPowerOff), heard inside the gate's own
    // call after it wrote the count: nothing of it runs on, and the gate never waits here for
    // the device to run again. The module xsecurelock starts at the next input is that.
    if (event == platform::PowerEvent::PowerKeyUp) {
        // The next attempt waits longer, unless the gate powered down because it could not
        // record an attempt (nothing was judged); a wait that cannot be kept is said.
        std::string error;
        const bool lockout = !(m_lastNotRecorded && m_lastNotRecorded());
        if (lockout && m_stopAtLockout) raise(SIGSTOP);
        if (lockout && !m_wait->RecordLockout(&error))
            std::fprintf(stderr,
                         "auth_scrivlock: the lockout's wait stays armed, to start at the next "
                         "look: %s\n",
                         error.c_str());
        Leave(kExitPoweredDown, "powered down");
    }
    if (event == platform::PowerEvent::Reboot) HardReset();
}

void DesktopLock::HardReset() {
    if (!platform::CleanStartMarked()) Leave(kExitPoweredDown, "restart");
    EraseDeviceAndEndSession(m_endSession);
    Leave(kExitHardReset, "hard reset");
}

}  // namespace desktop
