#include "framework/controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "framework/detail/window_widget.h"
#include "framework/qt_text.h"

namespace framework {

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
    if (auto* e = qobject_cast<QLineEdit*>(Widget())) e->insert(ToQ(text));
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
    c->addItem(ToQ(text));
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
