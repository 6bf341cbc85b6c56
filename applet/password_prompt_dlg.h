// CPasswordPromptDlg: the fallback password at the power-on gate (IDD_PASSWORD_PROMPT), full
// screen, with the input panel up while it runs. Ends with 1 when the typed password equals the
// stored one, 2 when it does not, 4 on Cancel (back to the signature pad).
#pragma once

#include <string>

#include "applet/full_screen_dlg.h"
#include "applet/resources/scrivlock_ids.h"
#include "framework/types.h"
#include "lock/attempt_recorder.h"
#include "platform/secret.h"

namespace scrivlock {

class CPasswordPromptDlg : public CFullScreenDlg {
  public:
    CPasswordPromptDlg(const std::u16string& identity, framework::CWnd* parent = nullptr);
    ~CPasswordPromptDlg() override;

    // The gate's: every typed password is recorded through it before it is compared.
    void SetAttemptRecorder(AttemptRecorder* recorder) { m_pRecorder = recorder; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

  protected:
    void DoDataExchange(framework::CDataExchange* pDX) override;

  private:
    platform::Secret m_strPassword;
    std::u16string m_strIdentity;
    AttemptRecorder* m_pRecorder = nullptr;
};

}  // namespace scrivlock
