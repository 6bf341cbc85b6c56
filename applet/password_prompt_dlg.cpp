#include "applet/password_prompt_dlg.h"

#include "applet/resources/scrivlock_resources.h"
#include "framework/data_exchange.h"
#include "framework/shell.h"
#include "lock/password.h"

namespace scrivlock {

namespace {

void ShowInputPanelWindow(bool show) {
    if (framework::CWnd* panel = framework::CWnd::FindWindow(framework::kInputPanelClass, nullptr))
        panel->ShowWindow(show ? framework::ShowCommand::Show : framework::ShowCommand::Hide);
}

}  // namespace

CPasswordPromptDlg::CPasswordPromptDlg(const std::u16string& identity, framework::CWnd* parent)
    : CFullScreenDlg(IDD_PASSWORD_PROMPT, parent), m_strIdentity(identity) {}

CPasswordPromptDlg::~CPasswordPromptDlg() = default;

void CPasswordPromptDlg::DoDataExchange(framework::CDataExchange* pDX) {
    framework::DDX_Text(pDX, IDC_PROMPT_PASSWORD, m_strPassword);
}

bool CPasswordPromptDlg::OnInitDialog() {
    ShowInputPanelWindow(true);
    CFullScreenDlg::OnInitDialog();
    RequestFullScreen();
    framework::ShellFullScreen(*this, framework::kShellHideStartIcon);
    if (framework::CWnd* edit = GetDlgItem(IDC_PROMPT_PASSWORD)) edit->SetFocus();
    return false;
}

void CPasswordPromptDlg::OnOK() {
    const bool exchanged = UpdateData(true);
    // A text too long to hold is typed like any other, and is never the password.
    const bool untaken = m_strPassword.Error() != platform::SecretError::None;
    if (!exchanged && !untaken) return;
    if (m_strPassword.empty() && !untaken) {
        MessageBox(u"Please enter a password", u"Scrivlock", framework::mb::kOk);
        return;
    }
    ShowInputPanelWindow(false);
    if (m_pRecorder && !m_pRecorder->RecordAttempt()) {
        m_strPassword.Clear();
        EndDialog(kResultFailed);
        return;
    }
    platform::Secret stored;
    if (!LoadStoredPassword(m_strIdentity, stored)) stored.Clear();
    const bool equal = !untaken && stored == m_strPassword;
    stored.Clear();
    m_strPassword.Clear();
    if (!equal) {
        MessageBox(u"Invalid Password.", {}, framework::mb::kOk);
        EndDialog(kResultFailed);
        return;
    }
    EndDialog(kResultRecognised);
}

void CPasswordPromptDlg::OnCancel() {
    ShowInputPanelWindow(false);
    EndDialog(kResultSwitchDialog);
}

}  // namespace scrivlock
