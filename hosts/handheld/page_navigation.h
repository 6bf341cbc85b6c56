// The shell's pages and the ways between them: the Today screen, the Control Panel, and the
// Start menu behind the taskbar's Start icon, which leads to both and switches the device off.
// Only the page in front is shown: a dialog opened without an owner takes the topmost enabled
// window as its owner, and that must never be a page hidden behind the dialogs. While the
// device is locked no page comes to the front and the Start menu stays shut.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

class QEvent;
class QObject;

namespace framework {
class DeviceScreen;
}

namespace handheld {

class ControlPanelPage;
class TodayPage;

class PageNavigation {
  public:
    PageNavigation(framework::DeviceScreen& screen, std::function<bool()> locked,
                   std::function<void()> switchOff);
    ~PageNavigation();
    PageNavigation(const PageNavigation&) = delete;
    PageNavigation& operator=(const PageNavigation&) = delete;

    TodayPage& Today() { return *m_today; }
    ControlPanelPage& ControlPanel() { return *m_controlPanel; }

    void ShowToday();
    void ShowControlPanel();
    // The taskbar's clock and the Today screen follow the time from now on.
    void StartClock() { m_clock.start(); }

    // Behind the lock, covered is not enough: no page may take the focus (a Tab from the
    // prompt) or a click until the owner is recognised. Restore gives back what they had.
    void Disable();
    void Restore();

    // Opens the Start menu for a tap on the Start icon of the device screen, on a running and
    // open device over the shell's own pages; true when it did.
    bool StartIconTapped(QObject* watched, QEvent* event, bool deviceOn);

  private:
    bool StartMenuAllowed(bool deviceOn) const;
    void ShowStartMenu();

    framework::DeviceScreen& m_screen;
    std::function<bool()> m_locked;
    std::function<void()> m_switchOff;
    std::unique_ptr<TodayPage> m_today;
    std::unique_ptr<ControlPanelPage> m_controlPanel;
    std::pair<bool, bool> m_enabled{true, true};  // Today, Control Panel before Disable
    QTimer m_clock;
};

}  // namespace handheld
