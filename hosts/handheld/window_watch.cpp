#include "hosts/handheld/window_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <utility>

namespace handheld {

WindowWatch::WindowWatch(QWidget* window, std::function<void()> gone) : m_gone(std::move(gone)) {
    if (!window || QGuiApplication::platformName() != "xcb") return;
    m_widget = window;
    window->winId();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowWatch::~WindowWatch() {
    if (m_widget && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!m_widget || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top-level windows select structure notifications, so their own end is reported.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    // A window Qt replaced itself is not the one in use any more.
    const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
    if (window != static_cast<xcb_window_t>(m_widget->internalWinId())) return false;
    m_widget = nullptr;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_gone) m_gone();
    return false;
}

}  // namespace handheld
