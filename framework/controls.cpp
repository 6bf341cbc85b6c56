#include "framework/controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "framework/detail/control_text.h"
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
    w->setProperty("fw.text", text);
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

void CWnd::SetWindowText(std::u16string_view text) {
    if (!m_widget) return;
    detail::SetControlText(m_widget,
                           QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

CString CWnd::GetWindowText() const {
    return m_widget ? detail::ControlText(m_widget).toStdU16String() : CString();
}

int CButton::GetCheck() const {
    auto* b = qobject_cast<QAbstractButton*>(Widget());
    return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check) {
    auto* b = qobject_cast<QAbstractButton*>(Widget());
    if (!b || !b->isCheckable()) return;
    // An exclusive radio button would refuse to clear itself.
    const bool exclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(check == BST_CHECKED);
    b->setAutoExclusive(exclusive);
}

void CButton::Click() {
    if (auto* b = qobject_cast<QAbstractButton*>(Widget())) b->click();
}

void CEdit::SetSel(int start, int end) {
    auto* e = qobject_cast<QLineEdit*>(Widget());
    if (!e) return;
    if (start < 0) {
        e->deselect();
        return;
    }
    const int len = static_cast<int>(e->text().size());
    if (end < 0 || end > len) end = len;
    e->setSelection(start, end - start);
}

void CEdit::ReplaceSel(std::u16string_view text) {
    if (auto* e = qobject_cast<QLineEdit*>(Widget()))
        e->insert(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

void CEdit::SetPasswordChar(char16_t c) {
    if (auto* e = qobject_cast<QLineEdit*>(Widget()))
        e->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

bool CEdit::IsPassword() const {
    auto* e = qobject_cast<QLineEdit*>(Widget());
    return e && e->echoMode() == QLineEdit::Password;
}

int CComboBox::GetCount() const {
    auto* c = qobject_cast<QComboBox*>(Widget());
    return c ? c->count() : 0;
}

int CComboBox::GetCurSel() const {
    auto* c = qobject_cast<QComboBox*>(Widget());
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    auto* c = qobject_cast<QComboBox*>(Widget());
    if (!c) return CB_ERR;
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(index);
    return index;
}

int CComboBox::AddString(std::u16string_view text) {
    auto* c = qobject_cast<QComboBox*>(Widget());
    if (!c) return CB_ERR;
    c->addItem(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    return c->count() - 1;
}

void CComboBox::ResetContent() {
    if (auto* c = qobject_cast<QComboBox*>(Widget())) c->clear();
}

CString CComboBox::GetLBText(int index) const {
    auto* c = qobject_cast<QComboBox*>(Widget());
    if (!c || index < 0 || index >= c->count()) return {};
    return c->itemText(index).toStdU16String();
}

}  // namespace framework
