#include "framework/key_reach.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace framework {
namespace {

constexpr char kReach[] = "fw.keyreach";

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
            if (event->type() == QEvent::KeyPress &&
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
