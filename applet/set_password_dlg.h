// The set-password dialog (IDD_SET_PASSWORD): the fallback password, which is also the system's
// power-on password. Ends with OK once a password is stored, with Cancel otherwise.
#pragma once

#include "framework/dialog.h"
#include "platform/secret.h"

namespace scrivlock {

class CSetPasswordDlg : public framework::CDialog {
  public:
    explicit CSetPasswordDlg(framework::CWnd* pParent = nullptr);
    ~CSetPasswordDlg() override;

    // Set by the creator before DoModal: keys the stored form.
    framework::CString m_strIdentity;
    platform::Secret m_strConfirm;
    platform::Secret m_strPassword;
    platform::Secret m_strOldPassword;

  protected:
    void DoDataExchange(framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    // The framework's: closes with Cancel. The dialog's commands are the framework's own.
    void OnCancel() override;
};

}  // namespace scrivlock
