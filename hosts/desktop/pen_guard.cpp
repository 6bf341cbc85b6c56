#include "hosts/desktop/pen_guard.h"

#include <QWidget>
#include <cstdio>

#include "hosts/desktop/verbose_log.h"

namespace desktop {
namespace {

// How long the watch may take to show what the server did before a lift.
constexpr int kSyncLimitMs = 1000;
// The refusal stays readable this long before the lock leaves for a fresh pad.
constexpr int kRefusalShownMs = 5000;

}  // namespace

PenGuard::PenGuard(std::unique_ptr<ForeignInputWatch> watch, const std::string& why,
                   bool ignoreFakedInput, QWidget* window, int zoom, QWidget* deviceScreen,
                   Hooks hooks)
    : m_watch(std::move(watch)),
      m_ignoreFaked(ignoreFakedInput),
      m_window(window),
      m_zoom(zoom < 1 ? 1 : zoom),
      m_screen(deviceScreen),
      m_hooks(std::move(hooks)) {
    m_leave.setInterval(kRefusalShownMs);
    connect(&m_leave, &QTimer::timeout, this, [this] {
        if (m_hooks.mayLeave()) m_hooks.leave();
    });
    if (!m_watch) {
        m_refused = true;
        m_hooks.note(QString::fromStdString("The pen is refused: " + why +
                                            ", so no program's input can be told from the "
                                            "pen's. Use a password."));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_watch->Fd(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        m_watch->ReadPending();
        if (Faked()) Refuse(kForeignInputNote);
    });
}

bool PenGuard::Faked() {
    return !m_ignoreFaked && m_watch->FakedInputCount() > 0;
}

void PenGuard::Refuse(const QString& note) {
    if (m_refused) return;
    m_refused = true;
    m_hooks.note(note);
    m_leave.start();
}

bool PenGuard::Admit(const PenEvent& pen) {
    if (pen.kind == PenEvent::Kind::Down) {
        const QPoint point(static_cast<int>(pen.x / m_zoom), static_cast<int>(pen.y / m_zoom));
        QWidget* target = m_window->childAt(point);
        m_strokeOnScreen = target && (target == m_screen || m_screen->isAncestorOf(target));
    }
    if (!m_strokeOnScreen) return true;
    if (m_refused) return false;
    if (pen.kind == PenEvent::Kind::Up && !m_watch->Sync(kSyncLimitMs)) {
        VerboseLine("auth_scrivlock: the watch did not answer in time");
        Refuse(
            "Signature not judged: the X server did not show in time whether another "
            "program made input.");
        return false;
    }
    m_watch->ReadPending();
    if (Faked()) {
        Refuse(kForeignInputNote);
        return false;
    }
    return true;
}

}  // namespace desktop
