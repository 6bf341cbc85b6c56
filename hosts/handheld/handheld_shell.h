// The handheld's shell: the device screen with its taskbar and Start menu, the Today screen,
// the Control Panel, the power button and the power-on password.
//
// Power. Switching off blanks the screen and notes the time. Switching on asks for the
// power-on password when the device was off for more than "ActivePeriod" minutes (or has just
// started) and the system's power-on password is active: through the PromptForPasswd export of
// the library that "Redirect" names, else through the shell's own prompt. Only a text that
// checks against the system password releases the device; any error keeps it locked.
//
// The prompt runs modally inside the switch-on, and it may itself switch the device off (the
// power-off key after three failed attempts) and wait for it to run again. The shell notices
// that while the prompt is on the stack, blanks the screen, and when switched on again only
// tells the waiting prompt so; it never starts a second prompt. A reboot or hard reset cannot
// unwind that stack, so it restarts the whole shell.
//
// While the device is locked (or a prompt runs) the shell's window refuses to close, so a
// window manager's close, or the application's quit that closes every window first, cannot end
// the gate. A window the display server destroys outright ends the program there, the device
// still locked: the next start asks at once. On an open device closing ends the program.
//
// A system password that cannot be checked (damaged, or missing while the power-on flag says
// on) keeps the device locked and is reported. Once the library's prompt recognised the owner,
// the system password is restored from the text it returned, and the restoration reported; the
// shell's own prompt cannot restore it, since nothing checks what is typed there.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "framework/device_screen.h"
#include "framework/host_options.h"
#include "platform/power.h"

class QWidget;

namespace handheld {

class ControlPanelPage;
class OffScreen;
class ShellPage;
class TodayPage;
class WindowWatch;

class HandheldShell : public QObject {
  public:
    struct Options {
        framework::HostOptions host;
        // A frame around the screen with the power button (desktop windows).
        bool bezel = true;
        // Starts the shell afresh (a new process); runs after the device's restart is done.
        std::function<void()> restart;
    };
    explicit HandheldShell(Options options);
    ~HandheldShell() override;

    // Completes a pending restart, installs on the first start, shows Today and locks when the
    // power-on password is active.
    void Boot();
    void Show();

    bool IsOn() const { return m_on; }
    bool IsLocked() const { return m_locked; }
    // A power-on prompt is running (on the stack).
    bool InPrompt() const { return m_promptDepth > 0; }

    void PressPower();
    void SwitchOff();
    void SwitchOn();
    // How long a switched-off device counts as off; nullopt: the time that really passed.
    void SetPretendOffMinutes(std::optional<uint32_t> minutes);

    void ShowToday();
    void ShowControlPanel();
    ControlPanelPage& ControlPanel() { return *m_controlPanel; }
    framework::DeviceScreen& Screen() { return *m_screen; }
    QWidget* Window() const;

    // Called after every switch off and on (tests, the bezel).
    void SetPowerListener(std::function<void(bool on)> listener) {
        m_listener = std::move(listener);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Lock();
    void Release();
    void PowerRequested(platform::PowerEvent event);
    void TakePowerRequest();
    void RunPowerOnPassword();
    // The library's answer: nullopt when none answers; `restored` when its text restored a
    // system password that could not be checked.
    std::optional<bool> RedirectedPrompt(bool* restored);
    void ReportLockProblem();
    void WindowGone();
    void WakeWaitingPrompt();
    void Restart();
    void ShowStartMenu();
    bool StartMenuAllowed() const;
    void Notify();

    Options m_options;
    std::unique_ptr<QWidget> m_bezel;
    std::unique_ptr<framework::DeviceScreen> m_screen;
    std::unique_ptr<TodayPage> m_today;
    std::unique_ptr<ControlPanelPage> m_controlPanel;
    std::unique_ptr<ShellPage> m_lockPage;
    std::unique_ptr<WindowWatch> m_windowWatch;
    OffScreen* m_offScreen = nullptr;
    QTimer m_clock;
    QElapsedTimer m_offSince;
    std::function<void(bool)> m_listener;
    int m_powerListener = 0;
    // What the applet or the shell's own code asked of the power layer, not yet acted on.
    std::optional<platform::PowerEvent> m_powerRequest;
    bool m_on = true;
    bool m_locked = false;
    std::pair<bool, bool> m_pagesEnabled{true, true};  // Today, Control Panel before the lock
    bool m_restarting = false;
    int m_promptDepth = 0;
};

}  // namespace handheld
