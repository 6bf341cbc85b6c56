#include "framework/message_queue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "framework/detail/abandoned_wait.h"

namespace framework {
namespace {

constexpr char kHostControl[] = "fw.hostcontrol";

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            return true;
        default:
            return false;
    }
}

class SwallowFirstInput : public QObject {
  public:
    explicit SwallowFirstInput(QEventLoop* loop) : m_loop(loop) {}
    bool swallowed = false;

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        // Qt hands an input event to parents too; only its first delivery counts.
        if (!swallowed && IsInput(event->type()) && target->isWidgetType() &&
            !IsHostControl(target)) {
            swallowed = true;
            m_loop->quit();
            return true;
        }
        return QObject::eventFilter(target, event);
    }

  private:
    QEventLoop* m_loop;
};

}  // namespace

void MarkHostControl(QWidget* widget) {
    widget->setProperty(kHostControl, true);
}

// A popup belongs to the control that opened it: it is a window of its own, but its parent.
bool IsHostControl(const QObject* target) {
    for (; target; target = target->parent())
        if (target->property(kHostControl).toBool()) return true;
    return false;
}

bool WaitForInputAndDiscard(int timeoutMs) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QCoreApplication::closingDown()) return false;
    QEventLoop loop;
    SwallowFirstInput filter(&loop);
    app->installEventFilter(&filter);
    QTimer timer;
    bool timedOut = false;
    if (timeoutMs >= 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        timer.start(timeoutMs);
    }
    loop.exec();
    app->removeEventFilter(&filter);
    // Neither input nor the time limit: the application quit under the wait, and its caller
    // (the gate waiting for the device to run again) would go on as if the device ran.
    if (!filter.swallowed && !timedOut) detail::EndAbandonedProgram("a wait for input");
    return filter.swallowed;
}

}  // namespace framework
