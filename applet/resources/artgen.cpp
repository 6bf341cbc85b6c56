// Draws the applet's artwork (icon 129, bitmaps 141, 142 and 147) into PNG files.
// Usage: scrivlock_artgen <output directory>. The PNGs are kept in art/; run this after a change.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

const QColor kInk(20, 40, 140);

// A padlock whose shackle is a handwritten loop.
QImage Icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(90, 90, 100), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(9, 15);
    shackle.lineTo(9, 10);
    shackle.cubicTo(9, 2, 23, 2, 23, 10);
    shackle.lineTo(23, 15);
    p.drawPath(shackle);
    QLinearGradient body(0, 14, 0, 30);
    body.setColorAt(0, QColor(250, 200, 60));
    body.setColorAt(1, QColor(200, 130, 20));
    p.setPen(QPen(QColor(120, 70, 10), 1.2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(4.5, 14.5, 23, 15), 2.5, 2.5);
    p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath sign;
    sign.moveTo(7, 25);
    sign.cubicTo(10, 17, 12, 28, 15, 21);
    sign.cubicTo(17, 17, 18, 27, 21, 22);
    sign.cubicTo(22, 20, 24, 21, 25, 19);
    p.drawPath(sign);
    return image;
}

QImage SignPanel(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QColor(160, 170, 190));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(QPen(QColor(200, 205, 215), 1, Qt::DashLine));
    p.drawLine(6, h - 12, w - 7, h - 12);
    return image;
}

// Several strokes, loops and turns in both directions.
QImage SecureSign() {
    QImage image = SignPanel(83, 53);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath a;
    a.moveTo(8, 38);
    a.cubicTo(12, 8, 20, 6, 22, 22);
    a.cubicTo(23, 34, 14, 36, 16, 27);
    a.cubicTo(18, 18, 30, 16, 30, 30);
    a.cubicTo(30, 40, 36, 40, 39, 30);
    a.cubicTo(42, 20, 46, 14, 47, 24);
    a.cubicTo(48, 34, 40, 38, 44, 28);
    a.cubicTo(48, 18, 58, 24, 56, 34);
    a.cubicTo(55, 40, 62, 40, 66, 26);
    a.cubicTo(68, 18, 72, 16, 75, 22);
    p.drawPath(a);
    QPainterPath b;
    b.moveTo(26, 12);
    b.cubicTo(40, 8, 60, 10, 72, 8);
    p.drawPath(b);
    QPainterPath c;
    c.moveTo(60, 44);
    c.cubicTo(64, 40, 70, 46, 76, 41);
    p.drawPath(c);
    p.drawEllipse(QPointF(52, 12), 1.2, 1.2);
    return image;
}

// One plain stroke: easy to copy.
QImage InsecureSign() {
    QImage image = SignPanel(83, 52);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath a;
    a.moveTo(12, 34);
    a.cubicTo(28, 30, 52, 28, 72, 26);
    p.drawPath(a);
    return image;
}

// The signature pad's background: the full client area of the capture dialog (240 x 296).
// The writing area (control 1000) lies at (23, 68)-(217, 187); buttons below it from y 190.
QImage PadBackground() {
    QImage image(240, 296, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient bg(0, 0, 0, 296);
    bg.setColorAt(0, QColor(226, 234, 246));
    bg.setColorAt(1, QColor(196, 210, 232));
    p.fillRect(image.rect(), bg);
    p.setRenderHint(QPainter::Antialiasing);

    // Emblem: a small padlock centred above the title line.
    p.save();
    p.translate(104, 8);
    p.drawImage(QRectF(0, 0, 32, 32), Icon(64));
    p.restore();

    // The pad: white, framed, with a signing line and a cross.
    const QRectF pad(20.5, 65.5, 199, 124);
    p.setPen(QPen(QColor(120, 140, 175), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(pad, 4, 4);
    p.setPen(QPen(QColor(170, 180, 200), 1));
    p.drawLine(QPointF(40, 168.5), QPointF(205, 168.5));
    p.setPen(QPen(QColor(150, 160, 185), 1.4));
    p.drawLine(QPointF(30, 158), QPointF(37, 165));
    p.drawLine(QPointF(37, 158), QPointF(30, 165));

    // A thin rule above the version text.
    p.setPen(QPen(QColor(170, 185, 210), 1));
    p.drawLine(QPointF(10, 228.5), QPointF(230, 228.5));
    return image;
}

bool Save(const QImage& image, const QDir& dir, const char* name) {
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = Save(Icon(32), dir, "icon-129-32.png");
    ok = Save(Icon(16), dir, "icon-129-16.png") && ok;
    ok = Save(SecureSign(), dir, "bitmap-141.png") && ok;
    ok = Save(InsecureSign(), dir, "bitmap-142.png") && ok;
    // Kept in the display's own format: a paint never has to convert it.
    ok = Save(PadBackground(), dir, "bitmap-147.png") && ok;
    return ok ? 0 : 1;
}
