// The shell's own power-on password prompt, used when no library answers for it ("Redirect"
// missing or refused) or the text it returned does not check: the system password, checked by
// the system password library. The platform's last resort, so it takes a guess only when one
// may be checked: the owner allows the password ("AllowPassword" not 0), the system password
// can be checked at all, the wrong guesses so far have waited their time (password_attempts.h),
// and the guess can be counted. Otherwise the prompt says why, with the edit and OK disabled.
#pragma once

#include <cstdint>
#include <string>

#include "framework/dialog.h"
#include "hosts/handheld/password_attempts.h"

namespace handheld {

inline constexpr int kShellPasswordDialogId = 9001;
inline constexpr int kShellPasswordMessage = 1000;
inline constexpr int kShellPasswordEdit = 1001;

class ShellPasswordDialog : public framework::CDialog {
  public:
    explicit ShellPasswordDialog(framework::CWnd* parent);

  protected:
    bool OnInitDialog() override;
    // Ends with OK only for the right password; a wrong one is counted, then answered, and the
    // prompt stays.
    void OnOK() override;
    // The lock cannot be dismissed.
    void OnCancel() override {}

  private:
    // Why no password is taken at all (not allowed, nothing to check it against, nothing to
    // count it in), read when the prompt opens and at every OK.
    void ReadPolicy();
    // Shows the question, or why no guess is taken now (a countdown while one must wait), and
    // enables the edit and OK to match. True when a guess may be checked now.
    bool Refresh();

    std::u16string m_refusal;  // empty: a guess may be taken, once its wait is over
    PasswordFailures m_failures;
    uint32_t m_lastTick = 0;      // where the wait last ran down to
    bool m_recordBroken = false;  // the registry could not be read or written
    bool m_open = false;
};

}  // namespace handheld
