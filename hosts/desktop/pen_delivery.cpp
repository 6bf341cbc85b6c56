#include "hosts/desktop/pen_delivery.h"

#include <QApplication>
#include <QMouseEvent>

#include <ctime>

#include "platform/clock_source.h"

namespace desktop {
namespace {

uint32_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

}  // namespace

void PenDelivery::Deliver(const PenEvent& pen) {
    if (!m_root) return;
    const QPointF point(pen.x / m_zoom, pen.y / m_zoom);
    QWidget* target = m_target.data();
    if (pen.kind == PenEvent::Kind::Down || !target) {
        if (pen.kind != PenEvent::Kind::Down) return;  // its widget went away meanwhile
        target = m_root->childAt(point.toPoint());
        if (!target) target = m_root;
        m_target = target;
    }
    const QPointF local = target->mapFrom(m_root.data(), point);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons = Qt::LeftButton;
    if (pen.kind == PenEvent::Kind::Down) {
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
    } else if (pen.kind == PenEvent::Kind::Up) {
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        buttons = Qt::NoButton;
    }
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    event.setTimestamp(pen.time);
    // The clock keeps running from the event's time: a release may run a whole verification
    // and its message box before it returns.
    const uint32_t serverTime = pen.time;
    const uint32_t deliveredAt = MonotonicMs();
    platform::SetTickSource(
        [serverTime, deliveredAt] { return serverTime + (MonotonicMs() - deliveredAt); });
    QApplication::sendEvent(target, &event);
    platform::SetTickSource({});
    if (pen.kind == PenEvent::Kind::Up) m_target = nullptr;
}

}  // namespace desktop
