// The device's case on a desktop: a frame around the screen with the power button under it.
// Full screen, the display is dark around the device and the button lies beside the screen,
// placed with it (framework::ShowDeviceScreen).
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;

namespace handheld {

// The case on a desktop in device pixels, the power button's row included: what a zoom must
// fit on the display, known before any widget exists.
QSize DesktopBezelSize();

class AttemptsNotice;

class Bezel {
  public:
    // Takes `screen` in as its child; the screen must go before the bezel.
    Bezel(QWidget* screen, bool fullscreen, std::function<void()> pressPower);
    ~Bezel();
    Bezel(const Bezel&) = delete;
    Bezel& operator=(const Bezel&) = delete;

    QWidget* Widget() const { return m_frame.get(); }
    QPushButton* PowerButton() const { return m_power; }
    // Beside the power button: the attempts the lock has left.
    AttemptsNotice* Notice() const { return m_notice; }

  private:
    std::unique_ptr<QWidget> m_frame;
    QPushButton* m_power;
    AttemptsNotice* m_notice = nullptr;
};

}  // namespace handheld
