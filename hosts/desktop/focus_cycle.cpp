#include "hosts/desktop/focus_cycle.h"

#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace desktop {

bool FocusCycle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target != m_window && !m_window->isAncestorOf(target)) return false;

    std::vector<QWidget*> stops;
    for (QWidget* w = m_window->nextInFocusChain(); w && w != m_window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(m_window) && w->isEnabled())
            stops.push_back(w);
    if (stops.empty()) return true;
    const bool back =
        key == Qt::Key_Backtab || (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier);
    // The window is not active under xsecurelock's grab: its focus is the one it keeps.
    const auto at = std::find(stops.begin(), stops.end(), m_window->focusWidget());
    size_t next = 0;
    if (at == stops.end())
        next = back ? stops.size() - 1 : 0;
    else
        next = (static_cast<size_t>(at - stops.begin()) + (back ? stops.size() - 1 : 1)) %
               stops.size();
    stops[next]->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

}  // namespace desktop
