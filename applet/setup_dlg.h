// The setup dialog (IDD_SETUP, "Scrivlock Setup"): the lock on or off, the owner's sign, the
// fallback password, the idle period and the action after three mismatches. The sign and
// password buttons act at once; everything else is saved only by OK.
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"

namespace scrivlock {

class CSetupDlg : public framework::CDialog {
  public:
    explicit CSetupDlg(framework::CWnd* pParent = nullptr);
    ~CSetupDlg() override;

    framework::CString m_strIdentity;
    framework::CString m_strOwnerName;
    framework::CComboBox m_cbIdlePeriod;     // IDC_SETUP_IDLE_PERIOD
    framework::CButton m_rbResetAction;      // IDC_SETUP_RESET_ACTION
    framework::CButton m_rbDecrementAction;  // IDC_SETUP_DECREMENT_ACTION
    int m_bEnable = 0;                       // IDC_SETUP_ENABLE
    framework::CButton m_rbHardResetAction;  // IDC_SETUP_HARD_RESET_ACTION
    int m_bAllowPassword = 0;                // IDC_SETUP_ALLOW_PASSWORD
    int m_bTemplateExists = 0;
    int m_nAction = 1;

  protected:
    void DoDataExchange(framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

    void OnCreateSign();
    void OnVerifySign();
    void OnSetPassword();
    void OnEnable();
    void OnDecrementAction();
    void OnResetAction();
    void OnHardResetAction();
    void OnAllowPassword();

    DECLARE_MESSAGE_MAP()

  private:
    void SelectAction(framework::CButton& selected, int action);
};

}  // namespace scrivlock
