#include "framework/detail/window_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>

#include "framework/detail/pen_path.h"
#include "framework/device_screen.h"
#include "framework/dialog.h"
#include "framework/pen_kind.h"
#include "framework/wnd.h"

namespace framework::detail {
namespace {
constexpr char kId[] = "fw.id";
constexpr char kClass[] = "fw.class";
constexpr char kStyle[] = "fw.style";
constexpr char kWnd[] = "fw.cwnd";
constexpr char kTop[] = "fw.toplevel";
constexpr char kNoActivate[] = "fw.noactivate";
constexpr char kNonClient[] = "fw.nonclient";
}  // namespace

int WidgetId(const QWidget* w) {
    const QVariant v = w->property(kId);
    return v.isValid() ? v.toInt() : 0;
}
void SetWidgetId(QWidget* w, int id) {
    w->setProperty(kId, id);
}
QString WidgetClass(const QWidget* w) {
    return w->property(kClass).toString();
}
void SetWidgetClass(QWidget* w, const QString& className) {
    w->setProperty(kClass, className);
}
uint32_t WidgetStyle(const QWidget* w) {
    return w->property(kStyle).toUInt();
}
void SetWidgetStyle(QWidget* w, uint32_t style) {
    w->setProperty(kStyle, style);
}
CWnd* PermanentWnd(const QWidget* w) {
    return reinterpret_cast<CWnd*>(w->property(kWnd).value<quintptr>());
}
void SetPermanentWnd(QWidget* w, CWnd* wnd) {
    w->setProperty(kWnd, QVariant::fromValue(reinterpret_cast<quintptr>(wnd)));
}
bool IsTopLevel(const QWidget* w) {
    return w->property(kTop).toBool();
}
void MarkTopLevel(QWidget* w, bool noActivate) {
    w->setProperty(kTop, true);
    w->setProperty(kNoActivate, noActivate);
}
bool IsNoActivate(const QWidget* w) {
    return w->property(kNoActivate).toBool();
}
bool IsNonClient(const QWidget* w) {
    return w->property(kNonClient).toBool();
}

std::vector<QWidget*> TopLevelWidgets() {
    std::vector<QWidget*> result;
    DeviceScreen* screen = DeviceScreen::Existing();
    if (!screen) return result;
    const QObjectList& children = screen->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* w = qobject_cast<QWidget*>(*it);
        if (w && IsTopLevel(w)) result.push_back(w);
    }
    return result;
}

QWidget* ActiveTopLevel() {
    for (QWidget* w : TopLevelWidgets())
        if (w->isVisible() && w->isEnabled() && !IsNoActivate(w)) return w;
    return nullptr;
}

WindowWidget::WindowWidget(QWidget* parent, CWnd* target) : QWidget(parent), m_target(target) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::NoFocus);
}

WindowWidget::~WindowWidget() {
    if (m_target) m_target->m_widget = nullptr;
}

QScrollBar* WindowWidget::VerticalBar() {
    if (!m_vbar) {
        m_vbar = new QScrollBar(Qt::Vertical, this);
        m_vbar->setProperty(kNonClient, true);
        m_vbar->setFocusPolicy(Qt::NoFocus);
        PlaceScrollBar();
        // The bar only reports; the window moves the thumb itself through SetScrollPos.
        connect(m_vbar, &QAbstractSlider::actionTriggered, this, [this](int action) {
            unsigned code = kScrollEnd;
            switch (action) {
                case QAbstractSlider::SliderSingleStepAdd:
                    code = kScrollLineDown;
                    break;
                case QAbstractSlider::SliderSingleStepSub:
                    code = kScrollLineUp;
                    break;
                case QAbstractSlider::SliderPageStepAdd:
                    code = kScrollPageDown;
                    break;
                case QAbstractSlider::SliderPageStepSub:
                    code = kScrollPageUp;
                    break;
                case QAbstractSlider::SliderToMinimum:
                    code = kScrollTop;
                    break;
                case QAbstractSlider::SliderToMaximum:
                    code = kScrollBottom;
                    break;
                case QAbstractSlider::SliderMove:
                    code = kScrollThumbTrack;
                    break;
                default:
                    return;
            }
            const int track = m_vbar->sliderPosition();
            {
                const QSignalBlocker quiet(m_vbar);
                m_vbar->setSliderPosition(m_scrollPos);
            }
            if (!m_target) return;
            Message m;
            m.kind = MessageKind::VScroll;
            m.code = code;
            m.pos = static_cast<unsigned>(track);
            m_target->Dispatch(m);
        });
    }
    return m_vbar;
}

void WindowWidget::PlaceScrollBar() {
    if (!m_vbar) return;
    const int w = 13;
    m_vbar->setGeometry(width() - w, m_captionHeight, w, height() - m_captionHeight);
    m_vbar->raise();
}

void WindowWidget::SetCaptionStrip(const QString& caption, int height) {
    m_caption = caption;
    m_captionHeight = height;
    update();
}

void WindowWidget::paintEvent(QPaintEvent*) {
    if (m_captionHeight > 0) {
        QPainter p(this);
        const QRect strip(0, 0, width(), m_captionHeight);
        p.fillRect(strip, QColor(0, 51, 153));
        p.setPen(Qt::white);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
        p.setPen(QColor(0, 51, 153));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (!m_target) return;
    m_inPaint = true;
    Message m;
    m.kind = MessageKind::Paint;
    m_target->Dispatch(m);
    m_inPaint = false;
}

using PenKind = platform::PenReport::Kind;

// Mouse events Qt made up from tablet or touch events arrive as those events already.
void WindowWidget::mousePressEvent(QMouseEvent* e) {
    if (e->source() == Qt::MouseEventSynthesizedByQt || e->button() != Qt::LeftButton) return;
    TakePen(this, PenKind::Down, e->globalPosition(), e->timestamp());
}
void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
    if (e->source() == Qt::MouseEventSynthesizedByQt || !(e->buttons() & Qt::LeftButton)) return;
    TakePen(this, PenKind::Move, e->globalPosition(), e->timestamp());
}
void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->source() == Qt::MouseEventSynthesizedByQt || e->button() != Qt::LeftButton) return;
    TakePen(this, PenKind::Up, e->globalPosition(), e->timestamp());
}

void WindowWidget::tabletEvent(QTabletEvent* e) {
    switch (e->type()) {
        case QEvent::TabletPress:
            TakePen(this, PenKind::Down, e->globalPosition(), e->timestamp());
            break;
        case QEvent::TabletMove:
            // Hovering styluses report moves too; only a touching pen writes.
            if (e->pressure() > 0 || (e->buttons() & Qt::LeftButton))
                TakePen(this, PenKind::Move, e->globalPosition(), e->timestamp());
            break;
        case QEvent::TabletRelease:
            TakePen(this, PenKind::Up, e->globalPosition(), e->timestamp());
            break;
        default:
            return;
    }
    e->accept();
}

bool WindowWidget::event(QEvent* e) {
    detail::NotePenEvent(e);
    switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto* t = static_cast<QTouchEvent*>(e);
            if (t->points().isEmpty()) return true;
            const PenKind kind = e->type() == QEvent::TouchBegin ? PenKind::Down
                                 : e->type() == QEvent::TouchEnd ? PenKind::Up
                                                                 : PenKind::Move;
            TakePen(this, kind, t->points().first().globalPosition(), t->timestamp());
            e->accept();
            return true;
        }
        case QEvent::TouchCancel:
            e->accept();
            return true;
        default:
            return QWidget::event(e);
    }
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
    auto* dialog = dynamic_cast<CDialog*>(m_target);
    if (!dialog) return QWidget::keyPressEvent(e);
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            dialog->PressDefaultButton();
            return;
        case Qt::Key_Escape: {
            if (!dialog->KeyCommands()) return;
            Message m;
            m.kind = MessageKind::Command;
            m.id = IDCANCEL;
            dialog->Dispatch(m);
            return;
        }
        default:
            QWidget::keyPressEvent(e);
    }
}

void WindowWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    PlaceScrollBar();
}

}  // namespace framework::detail
