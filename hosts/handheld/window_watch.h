// The display server can destroy a program's window behind its back (a window manager's "kill
// window", another client's XDestroyWindow). Qt lets the program run on without any window, and
// a locked device would then hang where nobody can reach it. This watch tells the shell when
// its top-level window is gone; on platforms without such windows (offscreen) it does nothing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace handheld {

class WindowWatch : public QAbstractNativeEventFilter {
  public:
    // `window` must be shown already (its native window exists).
    WindowWatch(QWidget* window, std::function<void()> gone);
    ~WindowWatch() override;
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    QPointer<QWidget> m_widget;
    std::function<void()> m_gone;
};

}  // namespace handheld
