// The Start button's mark in the taskbar: a pen stroke on a light tile, the system's own.
#pragma once

#include <QRect>

class QPainter;

namespace framework {

// Draws the mark into `tile` (16 x 16 device pixels in the taskbar); the painter's state is
// kept.
void PaintStartMark(QPainter& painter, const QRect& tile);

}  // namespace framework
