#include "framework/testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <cstdlib>

#include "framework/controls.h"
#include "framework/detail/message_box_dialog.h"
#include "framework/device_screen.h"
#include "framework/dialog.h"
#include "platform/clock.h"
#include "platform/clock_source.h"

namespace framework::testing {
namespace {

QWidget* Control(const CDialog& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    return item ? item->Widget() : nullptr;
}

// The clock of the innermost driver; null: the real one.
const uint32_t* g_clock = nullptr;

const uint32_t* UseTestClock(const uint32_t* now) {
    const uint32_t* previous = g_clock;
    g_clock = now;
    if (now)
        platform::SetTickSource([] { return *g_clock; });
    else
        platform::SetTickSource({});
    return previous;
}

}  // namespace

void EnsureApplication() {
    if (QApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "framework-test";
    static char* argv[] = {name, nullptr};
    // Lives for the whole test process.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

ScopedScreen::ScopedScreen(bool inputPanel) {
    EnsureApplication();
    DeviceScreen::Options options;
    options.inputPanel = inputPanel;
    m_screen = std::make_unique<DeviceScreen>(options);
    m_screen->show();
    m_screen->activateWindow();
    QApplication::processEvents();
}

ScopedScreen::~ScopedScreen() {
    m_screen.reset();
}

Probe::Probe(CDialog& dialog, Driver* driver) : m_dialog(&dialog), m_driver(driver) {}

int Probe::TemplateId() const {
    return IsMessageBox() ? 0 : m_dialog->TemplateId();
}
bool Probe::IsMessageBox() const {
    return dynamic_cast<detail::MessageBoxDialog*>(m_dialog) != nullptr;
}
CString Probe::Caption() const {
    if (auto* box = dynamic_cast<detail::MessageBoxDialog*>(m_dialog)) return box->Caption();
    return m_dialog->Widget() ? m_dialog->Widget()->windowTitle().toStdU16String() : CString();
}
CString Probe::MessageText() const {
    auto* box = dynamic_cast<detail::MessageBoxDialog*>(m_dialog);
    return box ? box->Text() : CString();
}
unsigned Probe::MessageType() const {
    auto* box = dynamic_cast<detail::MessageBoxDialog*>(m_dialog);
    return box ? box->Type() : 0;
}
std::vector<int> Probe::MessageButtons() const {
    auto* box = dynamic_cast<detail::MessageBoxDialog*>(m_dialog);
    return box ? box->Buttons() : std::vector<int>{};
}

bool Probe::Exists(int id) const {
    return Control(*m_dialog, id) != nullptr;
}
CString Probe::Text(int id) const {
    CWnd* item = m_dialog->GetDlgItem(id);
    return item ? item->GetWindowText() : CString();
}
bool Probe::IsVisible(int id) const {
    CWnd* item = m_dialog->GetDlgItem(id);
    return item && item->IsWindowVisible();
}
bool Probe::IsEnabled(int id) const {
    CWnd* item = m_dialog->GetDlgItem(id);
    return item && item->IsWindowEnabled();
}
int Probe::Check(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(Control(*m_dialog, id));
    return b && b->isChecked() ? 1 : 0;
}
int Probe::ComboSelection(int id) const {
    auto* c = qobject_cast<QComboBox*>(Control(*m_dialog, id));
    return c ? c->currentIndex() : -1;
}

bool Probe::Click(int id) {
    auto* b = qobject_cast<QAbstractButton*>(Control(*m_dialog, id));
    if (!b || !b->isVisibleTo(m_dialog->Widget()) || !b->isEnabled()) return false;
    b->click();
    return true;
}

bool Probe::Type(int id, std::u16string_view text) {
    auto* edit = qobject_cast<QLineEdit*>(Control(*m_dialog, id));
    if (!edit || !edit->isEnabled()) return false;
    edit->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    for (char16_t c : text) {
        const QString s(QChar(static_cast<char16_t>(c)));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, s);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, s);
        QApplication::sendEvent(edit, &release);
    }
    return true;
}

bool Probe::SelectCombo(int id, int index) {
    auto* c = qobject_cast<QComboBox*>(Control(*m_dialog, id));
    if (!c || !c->isEnabled() || index < -1 || index >= c->count()) return false;
    c->setCurrentIndex(index);
    return true;
}

bool Probe::Answer(int answer) {
    if (!IsMessageBox()) return false;
    return Click(answer);
}

void Probe::End(int code) {
    m_dialog->EndDialog(code);
}

void Probe::SendPen(int type, CPoint point) {
    QWidget* dialog = m_dialog->Widget();
    if (!dialog) return;
    const auto eventType = static_cast<QEvent::Type>(type);
    QWidget* target = m_penTarget.data();
    if (eventType == QEvent::MouseButtonPress || !target) {
        target = dialog->childAt(point.x, point.y);
        if (!target) target = dialog;
        m_penTarget = target;
    }
    const QPointF local = target->mapFrom(dialog, QPointF(point.x, point.y));
    const Qt::MouseButtons buttons =
        eventType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(eventType, local, target->mapToGlobal(local), button, buttons,
                      Qt::NoModifier);
    // Timed like a real report: by the test clock.
    event.setTimestamp(platform::TickCount());
    QApplication::sendEvent(target, &event);
    if (eventType == QEvent::MouseButtonRelease) m_penTarget = nullptr;
}

void Probe::PenDown(CPoint point) {
    SendPen(QEvent::MouseButtonPress, point);
}
void Probe::PenMove(CPoint point) {
    SendPen(QEvent::MouseMove, point);
}
void Probe::PenUp(CPoint point) {
    SendPen(QEvent::MouseButtonRelease, point);
}

void Probe::Stroke(const std::vector<CPoint>& points, uint32_t msPerPoint) {
    if (points.empty()) return;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && m_driver) m_driver->Advance(msPerPoint);
        if (i == 0)
            PenDown(points[i]);
        else
            PenMove(points[i]);
    }
    if (m_driver) m_driver->Advance(msPerPoint);
    PenUp(points.back());
}

QImage Probe::Grab() const {
    QWidget* w = m_dialog->Widget();
    if (!w) return {};
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    w->render(&image);
    return image;
}

Driver::Driver() : m_previous(detail::GetModalObserver()) {
    EnsureApplication();
    detail::SetModalObserver(this);
    m_previousClock = UseTestClock(&m_now);
}

Driver::~Driver() {
    detail::SetModalObserver(m_previous);
    UseTestClock(m_previousClock);
}

void Driver::OnDialog(int templateId, Action action, bool persistent) {
    m_reactions.push_back({false, templateId, {}, std::move(action), persistent});
}

void Driver::OnMessageBox(std::u16string_view textPart, Action action, bool persistent) {
    m_reactions.push_back({true, 0, CString(textPart), std::move(action), persistent});
}

void Driver::AnswerMessageBox(std::u16string_view textPart, int answer, bool persistent) {
    OnMessageBox(
        textPart, [answer](Probe& p) { p.Answer(answer); }, persistent);
}

std::vector<CString> Driver::MessageTexts() const {
    std::vector<CString> texts;
    for (const Event& e : m_events)
        if (e.messageBox) texts.push_back(e.text);
    return texts;
}

int Driver::UnexpectedCount() const {
    int n = 0;
    for (const Event& e : m_events)
        n += (!e.expected || e.leftOpen) ? 1 : 0;
    return n;
}

void Driver::ModalStarted(CDialog& dialog) {
    Probe probe(dialog, this);
    const bool box = probe.IsMessageBox();
    Event event{box, probe.TemplateId(), probe.MessageText(), false, false};
    const size_t index = m_events.size();
    m_events.push_back(event);

    Action action;
    for (auto it = m_reactions.begin(); it != m_reactions.end(); ++it) {
        const bool match = box ? (it->messageBox && event.text.find(it->textPart) != CString::npos)
                               : (!it->messageBox && it->templateId == event.templateId);
        if (!match) continue;
        action = it->action;
        if (!it->persistent) m_reactions.erase(it);
        break;
    }
    QPointer<QWidget> widget = dialog.Widget();
    if (action) {
        m_events[index].expected = true;
        action(probe);
    } else if (box) {
        probe.Answer(probe.MessageButtons().front());
        return;
    }
    // Never leave a test hanging in a loop nobody drives.
    if (widget && dialog.IsModalRunning() && !dialog.HasEnded()) {
        if (action) m_events[index].leftOpen = true;
        dialog.EndDialog(IDCANCEL);
    }
}

}  // namespace framework::testing
