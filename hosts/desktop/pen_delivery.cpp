#include "hosts/desktop/pen_delivery.h"

#include <QApplication>
#include <QMouseEvent>

namespace desktop {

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
    // The server's time travels with the event: the pad records the pace the pen had.
    event.setTimestamp(pen.time);
    QApplication::sendEvent(target, &event);
    if (pen.kind == PenEvent::Kind::Up) m_target = nullptr;
}

}  // namespace desktop
