#include "framework/detail/control_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "framework/detail/window_widget.h"
#include "framework/device_screen.h"

namespace framework {

namespace detail {

QString LabelDisplayText(const QString& raw, uint32_t style) {
    if (style & style::kStaticNoPrefix) return raw;
    // "&&" shows one ampersand; a single one marks a mnemonic and is not shown.
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'&') {
            if (i + 1 < raw.size() && raw[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += raw[i];
    }
    return out;
}

void SetControlText(QWidget* w, const QString& text) {
    // An edit keeps its text itself, and may hold a password: no second copy in a property.
    if (!qobject_cast<QLineEdit*>(w)) w->setProperty("fw.text", text);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->pixmap().isNull()) l->setText(LabelDisplayText(text, WidgetStyle(w)));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int i = c->findText(text);
        if (i >= 0) c->setCurrentIndex(i);
    } else {
        w->setWindowTitle(text);
        if (IsTopLevel(w))
            if (DeviceScreen* s = DeviceScreen::Existing()) s->TaskbarChanged();
    }
}

QString ControlText(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
        qobject_cast<const QGroupBox*>(w))
        return w->property("fw.text").toString();
    return w->windowTitle();
}

}  // namespace detail

}  // namespace framework
