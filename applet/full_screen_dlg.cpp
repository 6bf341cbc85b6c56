#include "applet/full_screen_dlg.h"

#include "framework/resources.h"
#include "framework/shell.h"

namespace scrivlock {

using framework::CRect;
using framework::CWnd;

CFullScreenDlg::CFullScreenDlg(int templateId, CWnd* parent) : CDialog(templateId, parent) {}

int CFullScreenDlg::DoModal() {
    CWnd* caller = m_pParentWnd ? m_pParentWnd : CWnd::GetActiveWindow();
    if (caller && caller->GetTopLevelWindow()) caller = caller->GetTopLevelWindow();

    CWnd owner;
    if (!owner.CreateEx(CWnd::RegisterWindowClass(u"ScrivlockOwner"), framework::AppName(),
                        CRect{-1, -1, -1, -1}, true))
        return -1;

    const bool callerWasEnabled = caller && caller->IsWindowEnabled();
    const bool callerWasActive = caller && CWnd::GetActiveWindow() == caller;
    if (callerWasEnabled) caller->EnableWindow(false);

    CWnd* const requestedParent = m_pParentWnd;
    m_pParentWnd = &owner;
    const int result = CDialog::DoModal();
    m_pParentWnd = requestedParent;

    if (callerWasEnabled) caller->EnableWindow(true);
    if (callerWasActive) caller->SetForegroundWindow();
    owner.DestroyWindow();
    return result;
}

bool CFullScreenDlg::OnInitDialog() {
    return CDialog::OnInitDialog();
}

void CFullScreenDlg::RequestFullScreen() {
    framework::ShellHideDoneButton(*this);
    ModifyStyle(0, framework::style::kFullScreenNoCaption);
}

}  // namespace scrivlock
