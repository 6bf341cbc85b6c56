// The shell's taskbar: Start icon, the active window's title, the clock and, where the active
// dialog wants it, the Done button (at the place the device screen takes taps for it).
#pragma once

#include <QPainter>
#include <QRect>

#include "framework/device_screen.h"

namespace handheld {

inline constexpr QRect kStartIconRect(0, 0, 26, framework::kTaskbarHeight);

void PaintTaskbar(QPainter& painter, const QRect& rect, const framework::TaskbarState& state,
                  const QFont& font);

}  // namespace handheld
