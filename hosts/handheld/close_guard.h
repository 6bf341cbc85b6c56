// The shell's window while the device is locked (or a prompt runs): it refuses to close, so a
// window manager's close, or the application's quit that closes every window first, cannot end
// the gate. A window the display server destroys outright ends the program there, the device
// still locked: the next start asks at once. On an open device closing ends the program.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QEvent;
class QObject;

namespace handheld {

class WindowWatch;

class CloseGuard {
  public:
    // `locked`: whether the device is locked or a prompt runs, asked at each close.
    CloseGuard(QWidget* window, std::function<bool()> locked);
    ~CloseGuard();
    CloseGuard(const CloseGuard&) = delete;
    CloseGuard& operator=(const CloseGuard&) = delete;

    // Once the window is shown (its native window exists): watches for its destruction.
    void Watch();
    // Refuses (ignores) a close of the window while locked; true when `event` was refused.
    bool Refuse(QObject* watched, QEvent* event);

  private:
    void WindowGone();

    QWidget* m_window;
    std::function<bool()> m_locked;
    std::unique_ptr<WindowWatch> m_watch;
};

}  // namespace handheld
