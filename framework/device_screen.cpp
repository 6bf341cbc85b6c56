#include "framework/device_screen.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <memory>

#include "framework/detail/window_widget.h"
#include "framework/dialog.h"
#include "framework/input_panel.h"
#include "framework/start_mark.h"
#include "framework/wnd.h"

namespace framework {
namespace {

DeviceScreen* g_current = nullptr;
DeviceScreen* g_autoCreated = nullptr;

const QRect kDoneRect(kScreenWidth - 26, 2, 22, 20);

}  // namespace

DeviceScreen::DeviceScreen() : DeviceScreen(Options{}) {}

DeviceScreen::DeviceScreen(const Options& options) : QWidget(nullptr) {
    setWindowTitle("Handheld");
    setFixedSize(kScreenWidth, kScreenHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // The device has one font family throughout.
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    setFont(font);
    m_previous = g_current;
    g_current = this;
    if (options.inputPanel) m_inputPanel = std::make_unique<InputPanel>();
}

DeviceScreen::~DeviceScreen() {
    m_inputPanel.reset();
    if (g_current == this) g_current = m_previous;
    if (g_autoCreated == this) g_autoCreated = nullptr;
}

DeviceScreen& DeviceScreen::Current() {
    if (DeviceScreen* existing = Existing()) return *existing;
    // Lives until the process ends, like the device's screen.
    g_autoCreated = new DeviceScreen();
    g_autoCreated->show();
    g_autoCreated->activateWindow();
    return *g_autoCreated;
}

DeviceScreen* DeviceScreen::Existing() {
    return g_current;
}

TaskbarState DeviceScreen::Taskbar() const {
    TaskbarState state;
    if (QWidget* active = detail::ActiveTopLevel()) {
        // A window styled to have no caption shows none in the taskbar either.
        if (!active->property("fw.nocaption").toBool()) state.title = active->windowTitle();
        state.startIconVisible = !active->property("fw.starthidden").toBool();
        state.doneButtonVisible = !active->property("fw.donehidden").toBool() &&
                                  dynamic_cast<CDialog*>(detail::PermanentWnd(active)) != nullptr;
    } else {
        state.doneButtonVisible = false;
    }
    return state;
}

void DeviceScreen::SetTaskbarPainter(TaskbarPainter painter) {
    m_painter = std::move(painter);
    update(TaskbarRect());
}

void DeviceScreen::SetTaskbarListener(std::function<void()> listener) {
    m_listener = std::move(listener);
}

void DeviceScreen::TaskbarChanged() {
    update(TaskbarRect());
    if (m_listener) m_listener();
}

bool DeviceScreen::PressDone() {
    if (!Taskbar().doneButtonVisible) return false;
    auto* dialog = dynamic_cast<CDialog*>(detail::PermanentWnd(detail::ActiveTopLevel()));
    if (!dialog) return false;
    Message m;
    m.kind = MessageKind::Command;
    m.id = IDOK;
    dialog->Dispatch(m);
    return true;
}

void DeviceScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A display larger than the device (full screen on a tablet) is dark around it.
    if (width() > kScreenWidth || height() > kScreenHeight) {
        QRegion outside(rect());
        outside -= QRegion(0, 0, kScreenWidth, kScreenHeight);
        for (const QRect& r : outside)
            painter.fillRect(r, Qt::black);
    }
    const TaskbarState state = Taskbar();
    if (m_painter)
        m_painter(painter, TaskbarRect(), state);
    else
        PaintDefaultTaskbar(painter, TaskbarRect(), state);
}

void DeviceScreen::PaintDefaultTaskbar(QPainter& p, const QRect& rect, const TaskbarState& state) {
    QLinearGradient bar(rect.topLeft(), rect.bottomLeft());
    bar.setColorAt(0, QColor(40, 90, 190));
    bar.setColorAt(1, QColor(10, 40, 120));
    p.fillRect(rect, bar);
    int textLeft = 6;
    if (state.startIconVisible) {
        PaintStartMark(p, QRect(4, 4, 16, 16));
        textLeft = 26;
    }
    p.setPen(Qt::white);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const int right = state.doneButtonVisible ? kDoneRect.left() - 4 : rect.right() - 4;
    p.drawText(QRect(textLeft, 0, right - textLeft, rect.height()),
               Qt::AlignVCenter | Qt::AlignLeft, state.title);
    if (state.doneButtonVisible) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(255, 255, 255, 40));
        p.setPen(QPen(Qt::white, 1.5));
        p.drawEllipse(kDoneRect.adjusted(1, 0, -1, 0));
        QFont small = font();
        small.setPixelSize(9);
        small.setBold(true);
        p.setFont(small);
        p.drawText(kDoneRect, Qt::AlignCenter, "ok");
    }
}

void DeviceScreen::mousePressEvent(QMouseEvent* e) {
    if (kDoneRect.contains(e->position().toPoint()) && Taskbar().doneButtonVisible) PressDone();
}

}  // namespace framework
