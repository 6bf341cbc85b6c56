#include "hosts/handheld/applet_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "framework/icon_handles.h"

namespace handheld {
namespace {

QIcon PlainTile() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 90, 190));
    p.setPen(QPen(QColor(10, 40, 120), 1.5));
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(9, 12), QPointF(23, 12));
    p.drawLine(QPointF(9, 20), QPointF(23, 20));
    return QIcon(pixmap);
}

}  // namespace

QIcon AppletIcon(uint32_t handle) {
    const QImage image = framework::IconFromHandle(handle);
    if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
    return PlainTile();
}

}  // namespace handheld
