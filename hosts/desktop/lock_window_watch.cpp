#include "hosts/desktop/lock_window_watch.h"

#include <QByteArray>
#include <cstdlib>

namespace desktop {

LockWindowWatch::LockWindowWatch(xcb_connection_t* connection, xcb_window_t window, int width,
                                 int height, std::function<void()> changed)
    : m_window(window), m_width(width), m_height(height), m_changed(std::move(changed)) {
    // Added to what this client already hears of the window, which Qt may have chosen.
    uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr)) {
        mask |= a->your_event_mask;
        std::free(a);
    }
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

bool LockWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return false;
    const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
    if (configure->window != m_window) return false;
    if (configure->width != m_width || configure->height != m_height) m_changed();
    return false;
}

}  // namespace desktop
