#include "framework/start_mark.h"

#include <QPainter>
#include <QPainterPath>

namespace framework {

void PaintStartMark(QPainter& p, const QRect& tile) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.setBrush(QColor(255, 255, 255, 45));
    p.drawRoundedRect(box, 3.5, 3.5);
    // A written loop and its tail, as a signature ends.
    const QPointF o = box.topLeft();
    QPainterPath stroke(o + QPointF(3, 11));
    stroke.cubicTo(o + QPointF(4.5, 3), o + QPointF(8.5, 2.5), o + QPointF(7.5, 8.5));
    stroke.cubicTo(o + QPointF(7, 12.5), o + QPointF(10, 12), o + QPointF(12.5, 6.5));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stroke);
    p.setPen(QPen(QColor(255, 210, 90), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(o + QPointF(3, 13.2), o + QPointF(12.5, 13.2));
    p.restore();
}

}  // namespace framework
