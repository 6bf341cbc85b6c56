#include "applet/power_resume.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace scrivlock {

namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
    }
}

// The framework has no message queue to peek at; the first input event stands for the message
// the device queues when it comes back on.
class WakeInputFilter : public QObject {
  public:
    explicit WakeInputFilter(QEventLoop& loop) : m_loop(loop) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_woken || !watched->isWidgetType() || !IsInput(event->type()))
            return QObject::eventFilter(watched, event);
        m_woken = true;
        m_loop.quit();
        return true;
    }

  private:
    QEventLoop& m_loop;
    bool m_woken = false;
};

}  // namespace

void WaitUntilDeviceRuns() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QCoreApplication::closingDown()) return;
    QEventLoop loop;
    WakeInputFilter filter(loop);
    app->installEventFilter(&filter);
    const auto quit =
        QObject::connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(quit);
    app->removeEventFilter(&filter);
}

}  // namespace scrivlock
