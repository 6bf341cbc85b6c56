#include "hosts/handheld/bezel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "framework/device_screen.h"
#include "framework/host_control.h"
#include "framework/host_options.h"
#include "hosts/core/attempts_notice.h"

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

// Full screen the power button is placed with the screen (beside it, or below): the notice
// goes with it, above it beside the screen or to its left below the screen.
class NoticePlacer : public QObject {
  public:
    NoticePlacer(QWidget* screen, QWidget* power, QWidget* notice)
        : QObject(power), m_screen(screen), m_power(power), m_notice(notice) {
        power->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) Place();
        return false;
    }

  private:
    void Place() {
        const QRect screen = m_screen->geometry();
        const QRect power = m_power->geometry();
        const int width = m_notice->parentWidget()->width();
        if (power.left() > screen.right()) {
            const int w = std::max(0, width - power.left() - 4);
            m_notice->setGeometry(power.left(), std::max(0, power.top() - 48), w, 44);
        } else {
            const int left = std::min(screen.left(), power.left());
            m_notice->setGeometry(left, power.top(), std::max(0, power.left() - 8 - left),
                                  power.height());
        }
    }

    QWidget* m_screen;
    QWidget* m_power;
    QWidget* m_notice;
};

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
    m_notice = new AttemptsNotice(m_frame.get(), kHandheldWords);
    QPalette notePal = m_notice->palette();
    notePal.setColor(QPalette::WindowText, QColor(225, 228, 235));
    m_notice->setPalette(notePal);
    if (fullscreen) {
        m_power->setFixedSize(framework::kFullScreenPowerSize);
        m_notice->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        new NoticePlacer(screen, m_power, m_notice);
        return;
    }
    auto* layout = new QVBoxLayout(m_frame.get());
    layout->setContentsMargins(kBezelMargins);
    layout->setSpacing(kRowSpacing);
    layout->addWidget(screen, 0, Qt::AlignHCenter);
    // Two lines of it fit the power button's row, which sets the case's size.
    QFont small = m_notice->font();
    small.setPixelSize(10);
    m_notice->setFont(small);
    m_notice->setMaximumHeight(kPowerButtonHeight);
    auto* row = new QHBoxLayout;
    row->addWidget(m_notice, 1);
    row->addWidget(m_power, 0, Qt::AlignRight);
    layout->addLayout(row);
}

Bezel::~Bezel() = default;

}  // namespace handheld
