// Notes when the first paint of a matching widget arrives, while the object lives: the moment a
// window shows something to its user.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <functional>

#include "framework/testing.h"

class FirstPaint : public QObject {
  public:
    using Clock = std::chrono::steady_clock;
    using Match = std::function<bool(QWidget*)>;

    explicit FirstPaint(Match match) : m_match(std::move(match)) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

    bool Seen() const { return m_seen; }
    Clock::time_point At() const { return m_at; }
    // Seconds from `start` to the paint.
    double SecondsSince(Clock::time_point start) const {
        return std::chrono::duration<double>(m_at - start).count();
    }
    // Runs the event loop until the paint came or `ms` passed.
    bool Wait(int ms) {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
        while (!m_seen && Clock::now() < end)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return m_seen;
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!m_seen && e->type() == QEvent::Paint && o->isWidgetType() &&
            m_match(static_cast<QWidget*>(o))) {
            m_at = Clock::now();
            m_seen = true;
        }
        return false;
    }

  private:
    Match m_match;
    Clock::time_point m_at{};
    bool m_seen = false;
};

// Matches the windows whose framework object is of type T.
template <typename T>
bool IsWindowOf(QWidget* w) {
    return dynamic_cast<T*>(framework::testing::WindowOf(w)) != nullptr;
}
