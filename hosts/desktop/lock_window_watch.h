// The lock window's size, as the module laid the device screen out for it. xsecurelock
// resizes its window when the screen changes (a monitor plugged in or out, a rotation); a
// module that kept its old layout would leave the pad or the account password off the
// screen for as long as input keeps it alive. So it leaves, still locked, and the next key or
// motion starts a module laid out for the new size.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <functional>

namespace desktop {

class LockWindowWatch : public QAbstractNativeEventFilter {
  public:
    // Listens on `connection` for the size of `window`; `changed` runs once it differs from
    // width x height.
    LockWindowWatch(xcb_connection_t* connection, xcb_window_t window, int width, int height,
                    std::function<void()> changed);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    xcb_window_t m_window;
    int m_width;
    int m_height;
    std::function<void()> m_changed;
};

}  // namespace desktop
