// CFullScreenDlg: the modal base of the two dialogs of the power-on gate (signature pad and
// password prompt). Its dialog runs under a private top-level window of its own, so the shell
// sees a window of the applet even when the caller's window is the shell's.
#pragma once

#include "framework/dialog.h"

namespace scrivlock {

// Dialog results the gate reads: 1 recognised (or a registration acknowledged), 2 failed or
// cancelled, 4 switch between the signature pad and the password prompt.
inline constexpr int kResultRecognised = 1;
inline constexpr int kResultFailed = 2;
inline constexpr int kResultSwitchDialog = 4;

class CFullScreenDlg : public framework::CDialog {
  public:
    CFullScreenDlg(int templateId, framework::CWnd* parent);

    // The framework's modal run, with the dialog owned by a fresh zero-size window at (-1, -1)
    // titled with the application's name; the caller's window is disabled meanwhile. -1 when
    // the dialog could not be created.
    int DoModal() override;
    bool OnInitDialog() override;

  protected:
    // Done button and Start icon hidden, the window covering the work area without caption.
    void RequestFullScreen();
};

}  // namespace scrivlock
