#include "framework/pen_kind.h"

#include <QInputDevice>
#include <QMouseEvent>

namespace framework {
namespace {

PenKind g_lastKind = PenKind::Unknown;

PenKind KindOf(const QInputDevice* device) {
    if (!device) return PenKind::Unknown;
    switch (device->type()) {
        case QInputDevice::DeviceType::Mouse:
        case QInputDevice::DeviceType::TouchPad:
            return PenKind::Mouse;
        case QInputDevice::DeviceType::TouchScreen:
            return PenKind::Touch;
        case QInputDevice::DeviceType::Stylus:
        case QInputDevice::DeviceType::Airbrush:
        case QInputDevice::DeviceType::Puck:
            return PenKind::Stylus;
        default:
            return PenKind::Unknown;
    }
}

}  // namespace

PenKind LastPenKind() {
    return g_lastKind;
}

namespace detail {

void NotePenEvent(const QEvent* event) {
    switch (event->type()) {
        case QEvent::TabletPress:
            g_lastKind = PenKind::Stylus;
            break;
        case QEvent::TouchBegin:
            g_lastKind = PenKind::Touch;
            break;
        case QEvent::MouseButtonPress: {
            // A press Qt made from a touch or a stylus keeps the kind that event noted.
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            if (mouse->source() == Qt::MouseEventSynthesizedByQt) break;
            const PenKind kind = KindOf(mouse->device());
            g_lastKind = kind == PenKind::Unknown ? PenKind::Mouse : kind;
            break;
        }
        default:
            break;
    }
}

}  // namespace detail
}  // namespace framework
