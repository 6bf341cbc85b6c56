// auth_scrivlock's lock: the device screen in xsecurelock's window, the applet's own power-on
// gate on it, and the account password beside it.
//
// The module exits 0 (xsecurelock unlocks) only when the gate has released the device and the
// text it returned checks against the device's system password, as the handheld's shell
// checks it (a damaged or missing system password is restored from that text, as there), or
// when PAM accepted the account password. Everything else exits non-zero and the
// session stays locked: xsecurelock starts a new module at the next key or motion.
//
// The gate's actions after three failures: a power-down leaves the module (the lock blanks
// until the next input, the count as the gate left it); a hard reset erases Scrivlock's device
// root, and nothing else, and ends the desktop session. The account password is always there,
// and with no usable gate (lock off, no applet, a damaged device) it is the only way in.
// After a power-down the next attempt at the gate waits (lockout_wait.h); the wait's
// countdown is shown in the gate's place, and the owner's way in clears it. The wait is armed
// before the gate may take an attempt that can end in a lockout; where it cannot be, the pad
// takes no such attempt.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "framework/device_screen.h"
#include "framework/wnd.h"
#include "hosts/desktop/lock_layout.h"
#include "platform/power.h"
#include "scrivlock.h"

class QLabel;
class QPushButton;
class QWidget;

namespace handheld {
class AttemptsNotice;
}

namespace desktop {

class AccountPrompt;
class FocusCycle;
class LockoutScreen;
class LockoutWait;

// Exit codes; xsecurelock only cares for 0. The framework ends a program told to quit under a
// dialog with 4 (framework::kAbandonedModalExitStatus), which keeps the lock too.
inline constexpr int kExitUnlocked = 0;
inline constexpr int kExitLocked = 1;
inline constexpr int kExitPoweredDown = 3;
inline constexpr int kExitHardReset = 5;

class DesktopLock : public QObject {
  public:
    // `lockoutMinuteMs`: the minute of the wait's schedule (shorter only in the test build);
    // `stopAtLockout`: the test build's stop between a lockout and its record.
    DesktopLock(const LockLayout& layout, std::string endSessionCommand, uint64_t lockoutMinuteMs,
                bool stopAtLockout = false);
    ~DesktopLock() override;

    // The lock window; the caller puts it into xsecurelock's window.
    QWidget* Window() const { return m_window.get(); }
    // The widget that takes the next key from the keyboard.
    QWidget* KeyTarget() const;

    // Loads the gate and runs it; returns only through an exit of the process.
    void Run();
    // Any input: the idle time starts again.
    void Touched();
    // Ends the module with the session locked; the next input starts a new one.
    [[noreturn]] void LeaveLocked(const char* why);
    // A line above the device screen, and in the log.
    void ShowNote(const QString& text);
    QWidget* DeviceScreen() const;
    bool AccountOpen() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowAccountOnly(const QString& why);
    // The attempts left, below the device screen beside the account password.
    void PlaceAttemptsNotice();
    void WaitThenRunGate(::PromptForPasswdFunction prompt);
    void RunGate(::PromptForPasswdFunction prompt);
    void PowerRequested(platform::PowerEvent event);
    void HardReset();
    [[noreturn]] void Leave(int code, const char* why);

    LockLayout m_layout;
    std::string m_endSession;
    std::unique_ptr<QWidget> m_window;
    framework::DeviceScreen* m_screen = nullptr;
    std::unique_ptr<framework::CWnd> m_lockPage;
    QPushButton* m_accountButton = nullptr;
    QLabel* m_note = nullptr;
    handheld::AttemptsNotice* m_attempts = nullptr;
    AccountPrompt* m_account = nullptr;
    std::unique_ptr<FocusCycle> m_focusCycle;
    std::unique_ptr<LockoutWait> m_wait;
    LockoutScreen* m_lockoutScreen = nullptr;
    // While the gate runs: whether its last attempt could not be recorded.
    std::function<bool()> m_lastNotRecorded;
    int m_powerListener = 0;
    QTimer m_idle;
    bool m_gateStarted = false;
    bool m_painted = false;
    bool m_stopAtLockout = false;
};

}  // namespace desktop
