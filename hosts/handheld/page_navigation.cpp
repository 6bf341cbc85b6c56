#include "hosts/handheld/page_navigation.h"

#include <QMenu>
#include <QMouseEvent>

#include "framework/device_screen.h"
#include "framework/wnd.h"
#include "hosts/handheld/control_panel.h"
#include "hosts/handheld/taskbar.h"
#include "hosts/handheld/today_page.h"

namespace handheld {
namespace {

constexpr int kClockMs = 10000;

}  // namespace

PageNavigation::PageNavigation(framework::DeviceScreen& screen, std::function<bool()> locked,
                               std::function<void()> switchOff)
    : m_screen(screen), m_locked(std::move(locked)), m_switchOff(std::move(switchOff)) {
    m_today =
        std::make_unique<TodayPage>([this] { ShowControlPanel(); }, [this] { m_switchOff(); });
    m_controlPanel = std::make_unique<ControlPanelPage>();
    m_clock.setInterval(kClockMs);
    QObject::connect(&m_clock, &QTimer::timeout, &m_clock, [this] {
        m_screen.update(framework::DeviceScreen::TaskbarRect());
        m_today->Refresh();
    });
}

PageNavigation::~PageNavigation() {
    m_clock.stop();
    m_controlPanel.reset();
    m_today.reset();
}

void PageNavigation::ShowToday() {
    if (m_locked()) return;
    m_today->Refresh();
    m_controlPanel->ShowWindow(framework::ShowCommand::Hide);
    m_today->Bring();
}

void PageNavigation::ShowControlPanel() {
    if (m_locked()) return;
    m_controlPanel->Refresh();
    m_today->ShowWindow(framework::ShowCommand::Hide);
    m_controlPanel->Bring();
}

void PageNavigation::Disable() {
    m_enabled = {m_today->Widget()->isEnabled(), m_controlPanel->Widget()->isEnabled()};
    m_today->Widget()->setEnabled(false);
    m_controlPanel->Widget()->setEnabled(false);
}

void PageNavigation::Restore() {
    m_today->Widget()->setEnabled(m_enabled.first);
    m_controlPanel->Widget()->setEnabled(m_enabled.second);
}

bool PageNavigation::StartIconTapped(QObject* watched, QEvent* event, bool deviceOn) {
    if (watched != &m_screen || event->type() != QEvent::MouseButtonPress) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (!kStartIconRect.contains(mouse->position().toPoint()) ||
        !m_screen.Taskbar().startIconVisible || !StartMenuAllowed(deviceOn))
        return false;
    ShowStartMenu();
    return true;
}

bool PageNavigation::StartMenuAllowed(bool deviceOn) const {
    if (!deviceOn || m_locked()) return false;
    // Only over the shell's own pages, never over a running dialog.
    framework::CWnd* active = framework::CWnd::GetActiveWindow();
    return active == m_today.get() || active == m_controlPanel.get();
}

void PageNavigation::ShowStartMenu() {
    QMenu menu(&m_screen);
    menu.addAction("Today", [this] { ShowToday(); });
    menu.addAction("Control Panel", [this] { ShowControlPanel(); });
    menu.addSeparator();
    menu.addAction("Switch off", [this] { m_switchOff(); });
    menu.exec(m_screen.mapToGlobal(QPoint(0, framework::kTaskbarHeight)));
}

}  // namespace handheld
