#include "hosts/handheld/taskbar.h"

#include <QLinearGradient>

#include "framework/start_mark.h"
#include "platform/clock.h"

namespace handheld {
namespace {

// Where the device screen takes taps for Done.
const QRect kDoneRect(framework::kScreenWidth - 26, 2, 22, 20);

}  // namespace

void PaintTaskbar(QPainter& p, const QRect& rect, const framework::TaskbarState& state,
                  const QFont& font) {
    QLinearGradient bar(rect.topLeft(), rect.bottomLeft());
    bar.setColorAt(0, QColor(40, 90, 190));
    bar.setColorAt(1, QColor(10, 40, 120));
    p.fillRect(rect, bar);
    int left = 6;
    if (state.startIconVisible) {
        framework::PaintStartMark(p, QRect(5, 4, 16, 16));
        left = kStartIconRect.right() + 2;
    }
    int right = rect.right() - 4;
    if (state.doneButtonVisible) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(255, 255, 255, 40));
        p.setPen(QPen(Qt::white, 1.5));
        p.drawEllipse(kDoneRect.adjusted(1, 0, -1, 0));
        QFont small = font;
        small.setPixelSize(9);
        small.setBold(true);
        p.setFont(small);
        p.drawText(kDoneRect, Qt::AlignCenter, "ok");
        p.restore();
        right = kDoneRect.left() - 4;
    }
    p.setPen(Qt::white);
    const platform::LocalTime now = platform::CurrentLocalTime();
    const QString clock = QString("%1:%2").arg(now.hour).arg(now.minute, 2, 10, QChar('0'));
    QFont clockFont = font;
    p.setFont(clockFont);
    const int clockWidth = p.fontMetrics().horizontalAdvance(clock) + 4;
    p.drawText(QRect(right - clockWidth, 0, clockWidth, rect.height()),
               Qt::AlignVCenter | Qt::AlignRight, clock);
    right -= clockWidth + 4;
    QFont titleFont = font;
    titleFont.setBold(true);
    p.setFont(titleFont);
    const QString title =
        p.fontMetrics().elidedText(state.title, Qt::ElideRight, std::max(0, right - left));
    p.drawText(QRect(left, 0, std::max(0, right - left), rect.height()),
               Qt::AlignVCenter | Qt::AlignLeft, title);
}

}  // namespace handheld
