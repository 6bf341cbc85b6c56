// The shell's own power-on password prompt, used when no library answers for it ("Redirect"
// missing or refused): the system password, checked by the system password library.
#pragma once

#include "framework/dialog.h"

namespace handheld {

inline constexpr int kShellPasswordDialogId = 9001;
inline constexpr int kShellPasswordEdit = 1001;

class ShellPasswordDialog : public framework::CDialog {
  public:
    explicit ShellPasswordDialog(framework::CWnd* parent);

  protected:
    bool OnInitDialog() override;
    // Ends with OK only for the right password; a wrong one is answered and stays.
    void OnOK() override;
    // The lock cannot be dismissed.
    void OnCancel() override {}
};

}  // namespace handheld
