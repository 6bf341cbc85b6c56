#include "applet/password_prompt_dlg.h"

#include <algorithm>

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

void Wipe(std::u16string& text) {
    std::fill(text.begin(), text.end(), u'\0');
    text.clear();
}

}  // namespace

CPasswordPromptDlg::CPasswordPromptDlg(const std::u16string& identity, framework::CWnd* parent)
    : CFullScreenDlg(IDD_PASSWORD_PROMPT, parent), m_strIdentity(identity) {}

CPasswordPromptDlg::~CPasswordPromptDlg() {
    Wipe(m_strPassword);
}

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
    if (!UpdateData(true)) return;
    if (m_strPassword.empty()) {
        MessageBox(u"Please enter a password", u"Scrivlock", framework::mb::kOk);
        return;
    }
    ShowInputPanelWindow(false);
    if (m_pRecorder && !m_pRecorder->RecordAttempt()) {
        Wipe(m_strPassword);
        EndDialog(kResultFailed);
        return;
    }
    std::u16string stored;
    if (!LoadStoredPassword(m_strIdentity, stored)) stored.clear();
    const bool equal = stored == m_strPassword;
    Wipe(stored);
    Wipe(m_strPassword);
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
