// The desktop lock's screen after a lockout: why the gate takes no attempt now, the
// countdown to the next one, and the way in that stays open (the account password). It lies
// over the device screen; the "Account password" button below stays as it is.
#pragma once

#include <QFrame>
#include <QTimer>
#include <cstdint>
#include <functional>

class QLabel;

namespace desktop {

class LockoutScreen : public QFrame {
  public:
    // Over `deviceScreen`, in `parent`.
    LockoutScreen(QWidget* parent, const QRect& deviceScreen);

    // Shows the wait for `ms` more milliseconds after `lockouts` lockouts in a row; `done`
    // runs once it is over.
    void Start(uint64_t ms, uint32_t lockouts, std::function<void()> done);
    bool Waiting() const { return m_timer.isActive(); }
    // "4:59", "1:00:00"
    static QString Countdown(uint64_t ms);

  private:
    void Tick();

    std::function<void()> m_done;
    QLabel* m_why;
    QLabel* m_countdown;
    QTimer m_timer;
    uint64_t m_end = 0;  // on the module's monotonic clock
};

}  // namespace desktop
