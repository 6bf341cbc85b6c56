#include "hosts/handheld/bezel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "framework/device_screen.h"
#include "framework/host_options.h"
#include "framework/message_queue.h"

namespace handheld {
namespace {

// The frame around the screen and the power button's row below it.
constexpr QMargins kBezelMargins(12, 12, 12, 8);
constexpr int kRowSpacing = 6;
// The power button at its 12-pixel font; its icon is 16 high.
constexpr int kPowerButtonHeight = 24;

QIcon PowerIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 40, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(2.5, 3, 11, 11), 120 * 16, 300 * 16);
    p.drawLine(QPointF(8, 1.5), QPointF(8, 7.5));
    return QIcon(pixmap);
}

}  // namespace

QSize DesktopBezelSize() {
    return {kBezelMargins.left() + framework::kScreenWidth + kBezelMargins.right(),
            kBezelMargins.top() + framework::kScreenHeight + kRowSpacing + kPowerButtonHeight +
                kBezelMargins.bottom()};
}

Bezel::Bezel(QWidget* screen, bool fullscreen, std::function<void()> pressPower)
    : m_frame(std::make_unique<QWidget>()) {
    m_frame->setWindowTitle("Handheld");
    QPalette pal = m_frame->palette();
    pal.setColor(QPalette::Window, fullscreen ? QColor(Qt::black) : QColor(48, 52, 60));
    m_frame->setPalette(pal);
    m_frame->setAutoFillBackground(true);
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    m_frame->setFont(font);
    screen->setParent(m_frame.get());
    m_power = new QPushButton(PowerIcon(), "Power", m_frame.get());
    m_power->setObjectName("power");
    m_power->setToolTip("Switch the device off or on (F12)");
    m_power->setFocusPolicy(Qt::NoFocus);
    framework::MarkHostControl(m_power);
    QObject::connect(m_power, &QPushButton::clicked, m_power, std::move(pressPower));
    if (fullscreen) {
        m_power->setFixedSize(framework::kFullScreenPowerSize);
        return;
    }
    auto* layout = new QVBoxLayout(m_frame.get());
    layout->setContentsMargins(kBezelMargins);
    layout->setSpacing(kRowSpacing);
    layout->addWidget(screen, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_power);
    layout->addLayout(row);
}

Bezel::~Bezel() = default;

}  // namespace handheld
