// The handheld's shell: the device screen with its taskbar and Start menu, the Today screen,
// the Control Panel, the power button and the power-on password. It composes the pieces that
// live in files of their own: the case around the screen (bezel.h), the device's power
// (power_cycle.h), when the power-on prompt's answer releases the device (release_rule.h), the
// window that refuses to close while locked (close_guard.h) and the pages (page_navigation.h).
//
// The lock. Switching on asks for the power-on password when the power cycle says so: through
// the PromptForPasswd export of the library that "Redirect" names, else through the shell's own
// prompt. The lock page covers the pages meanwhile, and only a released answer takes it away.
//
// The prompt runs modally inside the switch-on, and it may itself switch the device off (its
// power-off request after three failed attempts) and wait for it to run again. The shell
// notices that while the prompt is on the stack, blanks the screen, and when switched on again
// only tells the waiting prompt so (platform::NotifyPoweredOn); it never starts a second
// prompt. A reboot or hard reset cannot
// unwind that stack, so it restarts the whole shell.
//
// A system password that cannot be checked (damaged, or missing while the power-on flag says
// on) keeps the device locked and is reported; once the library's prompt has restored it, the
// restoration is reported too.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "framework/device_screen.h"
#include "framework/host_options.h"
#include "hosts/handheld/power_cycle.h"
#include "platform/power.h"

class QWidget;

namespace handheld {

class AttemptsNotice;
class Bezel;
class CloseGuard;
class ControlPanelPage;
class OffScreen;
class PageNavigation;
class ShellPage;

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

    bool IsOn() const { return m_power.IsOn(); }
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
    ControlPanelPage& ControlPanel();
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
    // Whether the library's prompt released the device; `restored` when its text restored a
    // system password that could not be checked.
    bool RedirectedPrompt(bool* restored);
    void ReportLockProblem();
    void Restart();
    void Notify();
    // The gate's power-down: why, for the dark screen.
    QString GateOffText() const;
    AttemptsNotice* Notice() const;
    uint64_t NowMs() const { return static_cast<uint64_t>(m_uptime.elapsed()); }

    Options m_options;
    std::unique_ptr<Bezel> m_bezel;
    std::unique_ptr<framework::DeviceScreen> m_screen;
    std::unique_ptr<PageNavigation> m_pages;
    std::unique_ptr<ShellPage> m_lockPage;
    std::unique_ptr<CloseGuard> m_closeGuard;
    OffScreen* m_offScreen = nullptr;
    QElapsedTimer m_uptime;
    PowerCycle m_power;
    std::function<void(bool)> m_listener;
    int m_powerListener = 0;
    bool m_locked = false;
    int m_promptDepth = 0;
    bool m_offByGate = false;
};

}  // namespace handheld
