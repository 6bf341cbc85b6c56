#include "framework/key_reach.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace framework {
namespace {

constexpr char kReach[] = "fw.keyreach";
constexpr char kTabbed[] = "fw.tabbed";

KeyReach ReachOf(const QObject* o) {
    const QVariant v = o->property(kReach);
    return v.isValid() ? static_cast<KeyReach>(v.toInt()) : KeyReach::Normal;
}

bool IsKeyEvent(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride;
}

// One filter for every control with a reach of its own: it sees each key before the control.
class KeyReachFilter : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only a focus the owner moved there with Tab lets Return press it, never one that
        // landed there as another window went away.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            watched->setProperty(
                kTabbed, event->type() == QEvent::FocusIn &&
                             (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason));
            return false;
        }
        if (!IsKeyEvent(event->type())) return false;
        switch (ReachOf(watched)) {
            case KeyReach::Normal:
                return false;
            case KeyReach::None:
                return true;
            case KeyReach::TabThenReturn:
                break;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (event->type() == QEvent::KeyPress && watched->property(kTabbed).toBool() &&
                !static_cast<QKeyEvent*>(event)->isAutoRepeat())
                if (auto* button = qobject_cast<QAbstractButton*>(watched))
                    if (button->isEnabled() && button->isVisible()) button->click();
            return true;
        }
        // Space and Select would press it; other keys go on to its dialog as usual.
        return key == Qt::Key_Space || key == Qt::Key_Select;
    }
};

KeyReachFilter& Filter() {
    static KeyReachFilter* filter = new KeyReachFilter;  // lives for the process
    return *filter;
}

}  // namespace

void SetKeyReach(CWnd& control, KeyReach reach) {
    QWidget* w = control.Widget();
    if (!w) return;
    w->setProperty(kReach, static_cast<int>(reach));
    w->removeEventFilter(&Filter());
    switch (reach) {
        case KeyReach::Normal:
            w->setFocusPolicy(Qt::StrongFocus);
            return;
        case KeyReach::None:
            w->setFocusPolicy(Qt::NoFocus);
            if (w->hasFocus()) w->clearFocus();
            break;
        case KeyReach::TabThenReturn:
            w->setFocusPolicy(Qt::TabFocus);
            break;
    }
    w->installEventFilter(&Filter());
}

}  // namespace framework
