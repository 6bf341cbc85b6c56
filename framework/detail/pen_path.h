// The one way the pen reaches a framework window, whatever the host (the handheld emulator,
// scrivlock-setup, the desktop lock) and whatever the device (mouse, touch screen, tablet
// stylus): the point in the window's pixels by one rule (the pixel nearest the global
// position), the input event's own time, and the touch screen's rate (platform/pen_rate.h). One pen
// per process: the window it went down on takes its moves and its lift, and the lift is where
// the pen last was.
#pragma once

#include <QPointF>
#include <cstdint>

#include "platform/pen_rate.h"

namespace framework::detail {

class WindowWidget;

// `eventTime` is the input event's timestamp; 0 (an event nobody timed) takes the tick count.
void TakePen(WindowWidget* widget, platform::PenReport::Kind kind, QPointF globalPosition,
             uint64_t eventTime);

}  // namespace framework::detail
