#include "framework/host_control.h"

#include <QVariant>
#include <QWidget>

namespace framework {
namespace {

constexpr char kHostControl[] = "fw.hostcontrol";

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

}  // namespace framework
