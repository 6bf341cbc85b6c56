#include "applet/setup_dlg.h"

#include <cstdint>
#include <string>

#include "applet/owner_gate.h"
#include "applet/resources/scrivlock_resources.h"
#include "applet/set_password_dlg.h"
#include "applet/sign_dlg.h"
#include "framework/data_exchange.h"
#include "framework/shell.h"
#include "lock/password.h"
#include "lock/settings_store.h"
#include "lock/template_file.h"
#include "scriv_version.h"

namespace scrivlock {
namespace {

using framework::mb::kIconExclamation;
using framework::mb::kIconQuestion;
using framework::mb::kOk;
using framework::mb::kYesNo;

// Everything but the check box itself follows "Enable Scrivlock".
constexpr int kLockControls[] = {IDC_SETUP_SET_PASSWORD,      IDC_SETUP_CREATE_SIGN,
                                 IDC_SETUP_VERIFY_SIGN,       IDC_SETUP_IDLE_PERIOD,
                                 IDC_SETUP_RESET_ACTION,      IDC_SETUP_DECREMENT_ACTION,
                                 IDC_SETUP_HARD_RESET_ACTION, IDC_SETUP_ALLOW_PASSWORD};

constexpr int kDefaultIdleItem = 5;  // "1 hour"

constexpr char16_t kHardResetWarning[] =
    u"This will erase all data from this device in case of three Scrivlock mismatches.";
constexpr char16_t kAccountExists[] =
    u"Account already exists.  Registration of the owner account requires a successful sign. "
    u"Continue?";
constexpr char16_t kNoTemplate[] =
    u"Couldn't find the Owner template. Please register the Owner template first";
constexpr char16_t kPasswordChangeNeedsSign[] =
    u"Change of password requires a successful sign. Continue?";
constexpr char16_t kEnableFailed[] = u"Error enabling the password.";

}  // namespace

BEGIN_MESSAGE_MAP(CSetupDlg, framework::CDialog)
ON_COMMAND(IDC_SETUP_CREATE_SIGN, OnCreateSign)
ON_COMMAND(IDC_SETUP_VERIFY_SIGN, OnVerifySign)
ON_COMMAND(IDC_SETUP_SET_PASSWORD, OnSetPassword)
ON_COMMAND(IDC_SETUP_ENABLE, OnEnable)
ON_COMMAND(IDC_SETUP_DECREMENT_ACTION, OnDecrementAction)
ON_COMMAND(IDC_SETUP_RESET_ACTION, OnResetAction)
ON_COMMAND(IDC_SETUP_HARD_RESET_ACTION, OnHardResetAction)
ON_COMMAND(IDC_SETUP_ALLOW_PASSWORD, OnAllowPassword)
END_MESSAGE_MAP()

CSetupDlg::CSetupDlg(framework::CWnd* pParent) : framework::CDialog(IDD_SETUP, pParent) {}

CSetupDlg::~CSetupDlg() = default;

void CSetupDlg::DoDataExchange(framework::CDataExchange* pDX) {
    framework::DDX_Control(pDX, IDC_SETUP_IDLE_PERIOD, m_cbIdlePeriod);
    framework::DDX_Control(pDX, IDC_SETUP_RESET_ACTION, m_rbResetAction);
    framework::DDX_Control(pDX, IDC_SETUP_DECREMENT_ACTION, m_rbDecrementAction);
    framework::DDX_Control(pDX, IDC_SETUP_HARD_RESET_ACTION, m_rbHardResetAction);
    framework::DDX_Check(pDX, IDC_SETUP_ENABLE, m_bEnable);
    framework::DDX_Check(pDX, IDC_SETUP_ALLOW_PASSWORD, m_bAllowPassword);
}

bool CSetupDlg::OnInitDialog() {
    // The set-password dialog's template names the input-panel preference control.
    framework::RegisterShellDialogControls();
    framework::CDialog::OnInitDialog();

    m_strIdentity = GetDeviceIdentity();
    m_strOwnerName = GetOwnerName(m_strIdentity);

    m_bEnable = ReadPowerOnFlag();
    m_bAllowPassword = ReadAllowPassword() ? 1 : 0;
    UpdateData(false);

    if (TemplateFileExists(m_strOwnerName)) m_bTemplateExists = 1;

    OnEnable();

    uint32_t action = static_cast<uint32_t>(m_nAction);
    ReadFailAction(action);
    m_nAction = static_cast<int>(action);
    if (action == FailActionHardReset)
        OnHardResetAction();
    else if (action == FailActionReset)
        OnResetAction();
    else
        OnDecrementAction();

    uint32_t minutes = 0;
    if (ReadIdlePeriod(minutes)) {
        int item = -1;
        for (size_t i = 0; i < kIdlePeriodCount; ++i)
            if (IdlePeriodTable[i].minutes == minutes) {
                item = static_cast<int>(i);
                break;
            }
        // A period the list does not offer stays unselected, and OK keeps it.
        m_cbIdlePeriod.SetCurSel(item);
    } else {
        m_cbIdlePeriod.SetCurSel(kDefaultIdleItem);
    }

    if (framework::CWnd* version = GetDlgItem(IDC_SETUP_VERSION))
        version->SetWindowText(scriv_version::kApplet);
    return true;
}

void CSetupDlg::OnEnable() {
    UpdateData(true);
    for (int id : kLockControls)
        if (framework::CWnd* control = GetDlgItem(id)) control->EnableWindow(m_bEnable != 0);
}

void CSetupDlg::OnAllowPassword() {
    UpdateData(true);
}

void CSetupDlg::SelectAction(framework::CButton& selected, int action) {
    // Set all three explicitly, whatever the automatic grouping did.
    for (framework::CButton* button :
         {&m_rbResetAction, &m_rbDecrementAction, &m_rbHardResetAction})
        button->SetCheck(button == &selected ? framework::BST_CHECKED : framework::BST_UNCHECKED);
    m_nAction = action;
}

void CSetupDlg::OnDecrementAction() {
    SelectAction(m_rbDecrementAction, FailActionDecrement);
}

void CSetupDlg::OnResetAction() {
    SelectAction(m_rbResetAction, FailActionReset);
}

void CSetupDlg::OnHardResetAction() {
    MessageBox(kHardResetWarning, {}, kOk | kIconExclamation);
    SelectAction(m_rbHardResetAction, FailActionHardReset);
}

void CSetupDlg::OnCreateSign() {
    if (TemplateFileExists(m_strOwnerName)) {
        // Only a recognised owner may replace the sign.
        if (MessageBox(kAccountExists, {}, kYesNo | kIconQuestion) != framework::IDYES) return;
        if (OwnerGate(this) != GateResult::Recognised) return;
    }
    CSignDlg dlg = CSignDlg::ForRegistration(m_strOwnerName, this);
    if (dlg.DoModal() == framework::IDOK) m_bTemplateExists = 1;
}

void CSetupDlg::OnVerifySign() {
    if (!m_bTemplateExists) {
        MessageBox(kNoTemplate);
        return;
    }
    CSignDlg dlg = CSignDlg::ForTestVerification(m_strOwnerName, this);
    dlg.DoModal();  // the capture dialog reports the outcome itself
}

void CSetupDlg::OnSetPassword() {
    if (!m_bTemplateExists) {
        MessageBox(kNoTemplate);
        return;
    }
    // A flag that cannot be read may be on: the owner signs then too.
    uint8_t powerOn = 0;
    if (LookUpPowerOnFlag(powerOn) == StoredValue::Unreadable || powerOn != 0) {
        // With the lock on, only a recognised owner may change the password.
        if (MessageBox(kPasswordChangeNeedsSign, {}, kYesNo | kIconQuestion) != framework::IDYES)
            return;
        if (OwnerGate(this) != GateResult::Recognised) return;
    }
    CSetPasswordDlg dlg(this);
    dlg.m_strIdentity = m_strIdentity;
    dlg.DoModal();
}

void CSetupDlg::OnOK() {
    UpdateData(true);
    if (m_bEnable == 1) WriteAllowPassword(static_cast<uint32_t>(m_bAllowPassword));
    const bool knownAction = m_nAction >= FailActionDecrement && m_nAction <= FailActionHardReset;
    WriteFailAction(knownAction ? static_cast<uint32_t>(m_nAction) : uint32_t{FailActionDecrement});
    WriteFailCount(0);
    const int item = m_cbIdlePeriod.GetCurSel();
    if (item >= 0 && static_cast<size_t>(item) < kIdlePeriodCount)
        WriteIdlePeriod(IdlePeriodTable[item].minutes);

    // Without a template the password and the lock state stay as they are.
    if (!m_bTemplateExists) {
        EndDialog(framework::IDOK);
        return;
    }

    SystemPasswordApi passwordApi;  // keeps the platform library loaded while we work
    platform::Secret password;
    if (m_bEnable == 1) {
        while (!LoadStoredPassword(m_strIdentity, password)) {
            CSetPasswordDlg dlg(this);
            dlg.m_strIdentity = m_strIdentity;
            // The values above stay written; the setup dialog stays open.
            if (dlg.DoModal() != framework::IDOK) return;
        }
    }
    if (m_bEnable != 0) {
        StorePassword({}, password, m_strIdentity);
        if (!ActivatePowerOnPassword(password, 1)) MessageBox(kEnableFailed);
    } else {
        ClearStoredPassword(m_strIdentity);
    }
    EndDialog(framework::IDOK);
}

}  // namespace scrivlock
