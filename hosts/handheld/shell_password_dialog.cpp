#include "hosts/handheld/shell_password_dialog.h"

#include <array>

#include "framework/shell.h"
#include "hosts/handheld/system_password.h"

namespace handheld {
namespace {

using framework::ControlKind;
using framework::ControlTemplate;
namespace st = framework::style;

const std::array<ControlTemplate, 3> kControls{{
    {framework::IDC_STATIC, ControlKind::Static, u"Please enter your password", 20, 40, 200, 16,
     st::kVisible},
    {kShellPasswordEdit, ControlKind::Edit, u"", 20, 60, 200, 22,
     st::kVisible | st::kBorder | st::kTabStop | st::kEditPassword | st::kEditAutoHScroll},
    {framework::IDOK, ControlKind::PushButton, u"OK", 80, 92, 80, 24,
     st::kVisible | st::kTabStop | st::kDefPushButton},
}};

const framework::DialogTemplate kTemplate{
    kShellPasswordDialogId, u"Password", 240, 296, u"Liberation Sans", 8,
    st::kVisible,           kControls,   true};

}  // namespace

ShellPasswordDialog::ShellPasswordDialog(framework::CWnd* parent) : CDialog(&kTemplate, parent) {}

bool ShellPasswordDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    framework::ShellHideDoneButton(*this);
    framework::ShellFullScreen(*this, framework::kShellHideStartIcon);
    framework::ShowInputPanel(true);
    if (CWnd* edit = GetDlgItem(kShellPasswordEdit)) edit->SetFocus();
    return false;
}

void ShellPasswordDialog::OnOK() {
    CWnd* edit = GetDlgItem(kShellPasswordEdit);
    const framework::CString typed = edit ? edit->GetWindowText() : framework::CString();
    if (typed.empty()) {
        MessageBox(u"Please enter a password", u"Password");
        return;
    }
    if (!CheckSystemPassword(typed)) {
        MessageBox(u"Invalid Password.", u"Password");
        if (edit) {
            edit->SetWindowText(u"");
            edit->SetFocus();
        }
        return;
    }
    framework::ShowInputPanel(false);
    EndDialog(framework::IDOK);
}

}  // namespace handheld
