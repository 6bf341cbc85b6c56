// The pad takes its commands from the pen only. Return, Space and Escape are what people press
// to wake a screen, and any program of a desktop session can send keys: had a key pressed
// Accept or cancelled the pad, it would spend the owner's attempts and run the lockout action.
// Only "Password" is reached from the keyboard (Tab, then Return), as a way to type instead.
#include "applet/sign_dlg.h"
#include "framework/key_reach.h"

namespace scrivlock {

void CSignDlg::KeepKeysOffThePad() {
    SetKeyCommands(false);
    for (int id : {IDC_SIGN_ACCEPT, IDC_SIGN_RESIGN, IDC_SIGN_PAD})
        if (framework::CWnd* control = GetDlgItem(id))
            framework::SetKeyReach(*control, framework::KeyReach::None);
    if (framework::CWnd* password = GetDlgItem(IDC_SIGN_PASSWORD))
        framework::SetKeyReach(*password, framework::KeyReach::TabThenReturn);
}

// Command 1 is what the pad's callers read as a recognised owner; only the verdict behind
// Accept may end the pad so, never a command that reached it some other way.
void CSignDlg::OnOK() {}

}  // namespace scrivlock
