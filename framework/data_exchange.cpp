#include "framework/data_exchange.h"

#include "framework/controls.h"
#include "framework/wnd.h"

namespace framework {

CDataExchange::CDataExchange(CWnd* dialog, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

CWnd* CDataExchange::PrepareCtrl(int id) {
    CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    if (!control) m_bFailed = true;
    return control;
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    CWnd* control = pDX->PrepareCtrl(id);
    if (!control) return;
    if (pDX->m_bSaveAndValidate)
        value = control->GetWindowText();
    else
        control->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int id, platform::Secret& value) {
    CWnd* control = pDX->PrepareCtrl(id);
    if (!control) return;
    if (!pDX->m_bSaveAndValidate) {
        control->SetWindowText(value.view());
        return;
    }
    value = control->GetWindowSecret();
    if (value.Error() != platform::SecretError::None) pDX->m_bFailed = true;
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    auto* button = static_cast<CButton*>(pDX->PrepareCtrl(id));
    if (!button) return;
    if (pDX->m_bSaveAndValidate)
        value = button->GetCheck();
    else
        button->SetCheck(value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.GetSafeHwnd()) return;
    CWnd* item = pDX->PrepareCtrl(id);
    if (item) control.Attach(item->GetSafeHwnd());
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    auto* combo = static_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!combo) return;
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

}  // namespace framework
