#include "framework/wnd.h"

#include <QApplication>
#include <atomic>
#include <map>
#include <memory>

#include "framework/detail/control_text.h"
#include "framework/detail/window_widget.h"
#include "framework/device_screen.h"
#include "framework/message_box.h"
#include "framework/qt_text.h"
#include "platform/clock.h"

namespace framework {
namespace {

// Wrappers made by FromHandle for widgets that have no framework object; each lives as long
// as its widget.
std::map<QWidget*, std::unique_ptr<CWnd>>& TemporaryWrappers() {
    static std::map<QWidget*, std::unique_ptr<CWnd>> wrappers;
    return wrappers;
}

QPoint ScreenOrigin(const QWidget* w) {
    DeviceScreen* screen = DeviceScreen::Existing();
    if (screen && (w == screen || screen->isAncestorOf(w))) return w->mapTo(screen, QPoint(0, 0));
    return w->mapToGlobal(QPoint(0, 0));
}

}  // namespace

bool CRect::IntersectRect(const CRect& a, const CRect& b) {
    left = std::max(a.left, b.left);
    top = std::max(a.top, b.top);
    right = std::min(a.right, b.right);
    bottom = std::min(a.bottom, b.bottom);
    if (IsRectEmpty()) {
        *this = {};
        return false;
    }
    return true;
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (m_owned && m_widget) {
        if (auto* ww = dynamic_cast<detail::WindowWidget*>(m_widget.data())) ww->ReleaseTarget();
        delete m_widget.data();
    } else if (m_widget) {
        Detach();
    }
}

const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageEntry entries[] = {MessageEntry{}};
    static const MessageMap map{nullptr, entries};
    return &map;
}
const MessageMap* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

namespace {
// The message being handled, innermost first: a handler may run a modal loop.
const Message* g_current = nullptr;
}  // namespace

uint32_t GetMessageTime() {
    return g_current && g_current->time != 0 ? g_current->time : platform::TickCount();
}

bool CWnd::Dispatch(const Message& message) {
    const Message* outer = g_current;
    g_current = &message;
    const bool handled = DispatchToMap(message);
    g_current = outer;
    return handled;
}

bool CWnd::DispatchToMap(const Message& message) {
    for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
        for (const MessageEntry* e = map->entries; e->kind != MessageKind::None; ++e) {
            if (e->kind != message.kind) continue;
            if (e->kind == MessageKind::Command && e->id != message.id) continue;
            e->thunk(this, message);
            return true;
        }
    }
    return false;
}

void CWnd::SetOwnedWidget(QWidget* widget) {
    m_widget = widget;
    m_owned = true;
    detail::SetPermanentWnd(widget, this);
}

CString CWnd::RegisterWindowClass(std::u16string_view prefix) {
    static std::atomic<int> counter{0};
    return CString(prefix) + u":" + QString::number(++counter).toStdU16String();
}

bool CWnd::CreateEx(std::u16string_view className, std::u16string_view title, const CRect& rect,
                    bool visible) {
    if (m_widget) return false;
    auto* w = new detail::WindowWidget(&DeviceScreen::Current(), this);
    detail::SetWidgetClass(w, ToQ(className));
    detail::SetWidgetStyle(w, visible ? style::kVisible : 0);
    detail::MarkTopLevel(w);
    w->setWindowTitle(ToQ(title));
    w->setGeometry(rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
    SetOwnedWidget(w);
    if (visible) w->show();
    DeviceScreen::Current().TaskbarChanged();
    return true;
}

bool CWnd::DestroyWindow() {
    if (!m_widget) return false;
    if (!m_owned) {
        Detach();
        return true;
    }
    QWidget* w = m_widget.data();
    if (auto* ww = dynamic_cast<detail::WindowWidget*>(w)) ww->ReleaseTarget();
    m_widget = nullptr;
    m_owned = false;
    delete w;
    if (DeviceScreen* screen = DeviceScreen::Existing()) screen->TaskbarChanged();
    return true;
}

WindowHandle CWnd::GetSafeHwnd() const {
    return m_widget.data();
}
QWidget* CWnd::Widget() const {
    return m_widget.data();
}

bool CWnd::Attach(WindowHandle window) {
    if (m_widget || !window) return false;
    m_widget = static_cast<QWidget*>(window);
    m_owned = false;
    if (!detail::PermanentWnd(m_widget)) detail::SetPermanentWnd(m_widget, this);
    return true;
}

WindowHandle CWnd::Detach() {
    QWidget* w = m_widget.data();
    if (w && detail::PermanentWnd(w) == this) detail::SetPermanentWnd(w, nullptr);
    // A window this object made goes on without it: its messages no longer come here.
    if (auto* ww = dynamic_cast<detail::WindowWidget*>(w); ww && ww->Target() == this)
        ww->ReleaseTarget();
    m_widget = nullptr;
    m_owned = false;
    return w;
}

CWnd* CWnd::FromHandle(WindowHandle window) {
    if (!window) return nullptr;
    auto* w = static_cast<QWidget*>(window);
    if (CWnd* wnd = detail::PermanentWnd(w)) return wnd;
    auto& wrappers = TemporaryWrappers();
    auto it = wrappers.find(w);
    if (it != wrappers.end()) return it->second.get();
    auto wrapper = std::make_unique<CWnd>();
    wrapper->m_widget = w;
    CWnd* result = wrapper.get();
    wrappers.emplace(w, std::move(wrapper));
    QObject::connect(w, &QObject::destroyed, [w] { TemporaryWrappers().erase(w); });
    return result;
}

CWnd* CWnd::GetDlgItem(int id) const {
    if (!m_widget) return nullptr;
    for (QObject* o : m_widget->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !detail::IsNonClient(w) && detail::WidgetId(w) == id && id != IDC_STATIC)
            return FromHandle(w);
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const {
    return m_widget ? detail::WidgetId(m_widget) : 0;
}

CWnd* CWnd::GetParent() const {
    if (!m_widget || detail::IsTopLevel(m_widget)) return nullptr;
    return FromHandle(m_widget->parentWidget());
}

std::vector<CWnd*> CWnd::GetChildren() const {
    std::vector<CWnd*> result;
    if (!m_widget) return result;
    for (QObject* o : m_widget->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !detail::IsNonClient(w) && !detail::WidgetClass(w).isEmpty())
            result.push_back(FromHandle(w));
    }
    return result;
}

CString CWnd::GetClassName() const {
    return m_widget ? detail::WidgetClass(m_widget).toStdU16String() : CString();
}

void CWnd::SetWindowText(std::u16string_view text) {
    if (!m_widget) return;
    detail::SetControlText(m_widget, ToQ(text));
}

CString CWnd::GetWindowText() const {
    return m_widget ? detail::ControlText(m_widget).toStdU16String() : CString();
}

platform::Secret CWnd::GetWindowSecret() const {
    return m_widget ? SecretOfQ(detail::ControlText(m_widget)) : platform::Secret();
}

int CWnd::GetWindowTextLength() const {
    return static_cast<int>(GetWindowText().size());
}

bool CWnd::EnableWindow(bool enable) {
    if (!m_widget) return false;
    const bool wasDisabled = !m_widget->isEnabled();
    m_widget->setEnabled(enable);
    uint32_t s = detail::WidgetStyle(m_widget);
    detail::SetWidgetStyle(m_widget, enable ? (s & ~style::kDisabled) : (s | style::kDisabled));
    return wasDisabled;
}

bool CWnd::ShowWindow(ShowCommand command) {
    if (!m_widget) return false;
    const bool wasVisible = !m_widget->isHidden();
    uint32_t s = detail::WidgetStyle(m_widget);
    if (command == ShowCommand::Hide) {
        m_widget->hide();
        detail::SetWidgetStyle(m_widget, s & ~style::kVisible);
    } else {
        m_widget->show();
        if (detail::IsTopLevel(m_widget) && !detail::IsNoActivate(m_widget)) m_widget->raise();
        if (detail::IsNoActivate(m_widget)) m_widget->raise();
        detail::SetWidgetStyle(m_widget, s | style::kVisible);
    }
    if (detail::IsTopLevel(m_widget)) DeviceScreen::Current().TaskbarChanged();
    return wasVisible;
}

bool CWnd::IsWindowEnabled() const {
    return m_widget && m_widget->isEnabled();
}
// A window is visible when it and all its parents are shown, whether or not the screen is.
bool CWnd::IsWindowVisible() const {
    if (!m_widget) return false;
    for (const QWidget* w = m_widget; w && w != DeviceScreen::Existing(); w = w->parentWidget())
        if (w->isHidden()) return false;
    return true;
}

uint32_t CWnd::GetStyle() const {
    return m_widget ? detail::WidgetStyle(m_widget) : 0;
}

bool CWnd::ModifyStyle(uint32_t remove, uint32_t add, unsigned) {
    if (!m_widget) return false;
    const uint32_t before = detail::WidgetStyle(m_widget);
    const uint32_t after = (before & ~remove) | add;
    detail::SetWidgetStyle(m_widget, after);
    // On a top-level window this style means: cover the work area, no caption.
    if (detail::IsTopLevel(m_widget) && (after & style::kFullScreenNoCaption) &&
        !(before & style::kFullScreenNoCaption)) {
        m_widget->setProperty("fw.nocaption", true);
        DeviceScreen::Current().TaskbarChanged();
    }
    return before != after;
}

void CWnd::GetWindowRect(CRect* rect) const {
    if (!rect) return;
    if (!m_widget) {
        *rect = {};
        return;
    }
    const QPoint o = ScreenOrigin(m_widget);
    *rect = {o.x(), o.y(), o.x() + m_widget->width(), o.y() + m_widget->height()};
}

void CWnd::GetClientRect(CRect* rect) const {
    if (!rect) return;
    if (!m_widget) {
        *rect = {};
        return;
    }
    int w = m_widget->width();
    if (auto* ww = dynamic_cast<detail::WindowWidget*>(m_widget.data()))
        if (ww->ExistingVerticalBar() && !ww->ExistingVerticalBar()->isHidden())
            w -= ww->ExistingVerticalBar()->width();
    *rect = {0, 0, std::max(0, w), m_widget->height()};
}

void CWnd::ScreenToClient(CPoint* point) const {
    if (!point || !m_widget) return;
    const QPoint o = ScreenOrigin(m_widget);
    point->x -= o.x();
    point->y -= o.y();
}
void CWnd::ScreenToClient(CRect* rect) const {
    if (!rect || !m_widget) return;
    const QPoint o = ScreenOrigin(m_widget);
    rect->OffsetRect(-o.x(), -o.y());
}
void CWnd::ClientToScreen(CPoint* point) const {
    if (!point || !m_widget) return;
    const QPoint o = ScreenOrigin(m_widget);
    point->x += o.x();
    point->y += o.y();
}
void CWnd::ClientToScreen(CRect* rect) const {
    if (!rect || !m_widget) return;
    const QPoint o = ScreenOrigin(m_widget);
    rect->OffsetRect(o.x(), o.y());
}

void CWnd::MoveWindow(int x, int y, int width, int height, bool repaint) {
    if (!m_widget) return;
    m_widget->setGeometry(x, y, std::max(0, width), std::max(0, height));
    if (repaint && m_widget->parentWidget()) m_widget->parentWidget()->update();
}
void CWnd::MoveWindow(const CRect& rect, bool repaint) {
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

void CWnd::InvalidateRect(const CRect* rect, bool) {
    if (!m_widget) return;
    if (rect)
        m_widget->update(rect->left, rect->top, rect->Width(), rect->Height());
    else
        m_widget->update();
}
void CWnd::Invalidate(bool erase) {
    InvalidateRect(nullptr, erase);
}
void CWnd::UpdateWindow() {
    if (m_widget) m_widget->repaint();
}

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    if (m_widget) m_widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() {
    DeviceScreen* screen = DeviceScreen::Existing();
    QWidget* w = screen ? screen->focusWidget() : QApplication::focusWidget();
    return w ? FromHandle(w) : nullptr;
}

CWnd* CWnd::FindWindow(const char16_t* className, const char16_t* title) {
    const QString wantClass = className ? QString::fromUtf16(className) : QString();
    const QString wantTitle = title ? QString::fromUtf16(title) : QString();
    for (QWidget* w : detail::TopLevelWidgets()) {
        if (!wantClass.isEmpty() &&
            detail::WidgetClass(w).compare(wantClass, Qt::CaseInsensitive) != 0)
            continue;
        if (!wantTitle.isEmpty() && w->windowTitle() != wantTitle) continue;
        return FromHandle(w);
    }
    return nullptr;
}

CWnd* CWnd::GetActiveWindow() {
    QWidget* w = detail::ActiveTopLevel();
    return w ? FromHandle(w) : nullptr;
}
CWnd* CWnd::GetForegroundWindow() {
    return GetActiveWindow();
}

bool CWnd::SetForegroundWindow() {
    if (!m_widget) return false;
    QWidget* top = GetTopLevelWindow() ? GetTopLevelWindow()->Widget() : m_widget.data();
    top->raise();
    // The input panel stays above the windows it types into.
    if (CWnd* sip = FindWindow(u"SipWndClass", nullptr))
        if (sip->Widget() != top && sip->IsWindowVisible()) sip->Widget()->raise();
    DeviceScreen::Current().TaskbarChanged();
    return true;
}

CWnd* CWnd::GetTopLevelWindow() const {
    for (QWidget* w = m_widget; w; w = w->parentWidget())
        if (detail::IsTopLevel(w)) return FromHandle(w);
    return nullptr;
}

int CWnd::MessageBox(std::u16string_view text, std::u16string_view caption, unsigned type) {
    return ShowMessageBox(this, text, caption, type);
}

void CWnd::SetScrollRange(int, int minPos, int maxPos, bool) {
    auto* ww = dynamic_cast<detail::WindowWidget*>(m_widget.data());
    if (!ww) return;
    QScrollBar* bar = ww->VerticalBar();
    const QSignalBlocker quietRange(bar);
    bar->setRange(minPos, maxPos);
    bar->setPageStep(std::max(1, (maxPos - minPos) / 4));
    bar->setVisible(maxPos > minPos);
    ww->m_scrollPos = std::clamp(ww->m_scrollPos, minPos, std::max(minPos, maxPos));
    bar->setSliderPosition(ww->m_scrollPos);
}

int CWnd::SetScrollPos(int, int pos, bool) {
    auto* ww = dynamic_cast<detail::WindowWidget*>(m_widget.data());
    if (!ww) return 0;
    const int previous = ww->m_scrollPos;
    QScrollBar* bar = ww->VerticalBar();
    ww->m_scrollPos = std::clamp(pos, bar->minimum(), bar->maximum());
    const QSignalBlocker quiet(bar);
    bar->setSliderPosition(ww->m_scrollPos);
    return previous;
}

int CWnd::GetScrollPos(int) const {
    auto* ww = dynamic_cast<detail::WindowWidget*>(m_widget.data());
    return ww ? ww->m_scrollPos : 0;
}

void CWnd::ScrollWindow(int dx, int dy) {
    if (!m_widget) return;
    m_widget->scroll(dx, dy);
    if (auto* ww = dynamic_cast<detail::WindowWidget*>(m_widget.data())) ww->PlaceScrollBar();
}

}  // namespace framework
