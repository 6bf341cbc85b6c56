#include "applet/set_password_dlg.h"

#include <string>

#include "applet/resources/scrivlock_resources.h"
#include "framework/data_exchange.h"
#include "lock/password.h"
#include "lock/password_rules.h"

namespace scrivlock {
namespace {

constexpr size_t kMinimumLength = 8;

constexpr char16_t kTooShort[] = u"Passwords should at least be 8 characters in length";
constexpr char16_t kNoMatch[] = u"Passwords did not match";
constexpr char16_t kNotSet[] = u"Error setting password. Password could not be set";
constexpr char16_t kBadCharacter[] =
    u"Passwords can only contain the letters A to Z and a to z, digits and the symbols "
    u"& ' ( ) * + , - . / : ; < = > ? @ [ \\ ] ^ _ ` { | } ~";

framework::CString TooLongMessage(size_t limit) {
    return u"Passwords can have at most " + framework::FromUtf8(std::to_string(limit)) +
           u" characters";
}

}  // namespace

CSetPasswordDlg::CSetPasswordDlg(framework::CWnd* pParent)
    : framework::CDialog(IDD_SET_PASSWORD, pParent) {}

CSetPasswordDlg::~CSetPasswordDlg() = default;

void CSetPasswordDlg::DoDataExchange(framework::CDataExchange* pDX) {
    framework::DDX_Text(pDX, IDC_SET_PASSWORD_CONFIRM, m_strConfirm);
    framework::DDX_Text(pDX, IDC_SET_PASSWORD_NEW, m_strPassword);
    framework::DDX_Text(pDX, IDC_SET_PASSWORD_OLD, m_strOldPassword);
}

bool CSetPasswordDlg::OnInitDialog() {
    framework::CDialog::OnInitDialog();
    m_strOldPassword.Clear();
    platform::Secret stored;
    if (LoadStoredPassword(m_strIdentity, stored)) m_strOldPassword = std::move(stored);
    UpdateData(false);
    return true;
}

void CSetPasswordDlg::OnOK() {
    UpdateData(true);
    if (m_strPassword.size() < kMinimumLength) {
        MessageBox(kTooShort);
        return;
    }
    if (m_strPassword != m_strConfirm) {
        MessageBox(kNoMatch);
        return;
    }
    // A password the stored form cannot give back would lock the owner out of the fallback.
    switch (CheckStorablePassword(m_strPassword, m_strIdentity)) {
        case PasswordRefusal::TooLong:
            MessageBox(TooLongMessage(MaxStorablePasswordLength(m_strIdentity)));
            return;
        case PasswordRefusal::BadCharacter:
            MessageBox(kBadCharacter);
            return;
        case PasswordRefusal::None:
            break;
    }
    // A system without a password yet only takes an empty old one.
    if (StorePassword(m_strOldPassword, m_strPassword, m_strIdentity) ||
        StorePassword({}, m_strPassword, m_strIdentity)) {
        EndDialog(framework::IDOK);
        return;
    }
    MessageBox(kNotSet);
}

void CSetPasswordDlg::OnCancel() {
    framework::CDialog::OnCancel();
}

}  // namespace scrivlock
