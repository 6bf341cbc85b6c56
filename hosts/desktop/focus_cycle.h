// Tab at the lock: the focus goes round the lock window's controls that take it (the pad's
// "Password", "Account password", a prompt's fields), so that an owner without a pointer
// reaches every way in. Qt would hand the focus on to the window the lock is embedded in
// (xsecurelock's) when it comes round; there is nothing beyond the lock.
#pragma once

#include <QObject>

class QWidget;

namespace desktop {

class FocusCycle : public QObject {
  public:
    // Watches the keys sent to `window` and its widgets; install it on the application.
    explicit FocusCycle(QWidget* window) : m_window(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_window;
};

}  // namespace desktop
