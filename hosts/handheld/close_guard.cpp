#include "hosts/handheld/close_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "framework/dialog.h"
#include "hosts/handheld/window_watch.h"

namespace handheld {

CloseGuard::CloseGuard(QWidget* window, std::function<bool()> locked)
    : m_window(window), m_locked(std::move(locked)) {}

CloseGuard::~CloseGuard() = default;

void CloseGuard::Watch() {
    if (!m_watch) m_watch = std::make_unique<WindowWatch>(m_window, [this] { WindowGone(); });
}

bool CloseGuard::Refuse(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || watched != m_window || !m_locked()) return false;
    event->ignore();
    std::fputs("handheld: the device is locked: its window stays until the owner unlocks it\n",
               stderr);
    return true;
}

void CloseGuard::WindowGone() {
    if (m_locked()) {
        // Nothing can be shown or answered any more, and the stack of prompts cannot be
        // unwound: the program ends as it stands, and the next start asks at once.
        std::fputs(
            "handheld: the device's window was destroyed while the device is locked: the "
            "program ends here, and the device stays locked\n",
            stderr);
        std::fflush(nullptr);
        std::_Exit(framework::kAbandonedModalExitStatus);
    }
    std::fputs("handheld: the device's window was destroyed: the program ends\n", stderr);
    QCoreApplication::exit(1);
}

}  // namespace handheld
