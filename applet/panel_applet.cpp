#include "applet/panel_applet.h"

#include "applet/resources/scrivlock_resources.h"
#include "applet/setup_dlg.h"
#include "framework/icon_handles.h"
#include "framework/resources.h"
#include "framework/wnd.h"

namespace scrivlock {
namespace {

constexpr int kIconSize = 32;

}  // namespace

CPanelApplet::~CPanelApplet() = default;

framework::CString CSetupApplet::GetName() {
    return framework::LoadString(IDS_APPLET_NAME);
}

framework::CString CSetupApplet::GetInfo() {
    return framework::LoadString(IDS_APPLET_INFO);
}

uint32_t CSetupApplet::GetIcon() {
    return framework::LoadIconHandle(IDI_APPLET, kIconSize, kIconSize);
}

void CSetupApplet::Run() {
    if (!m_pSetupDlg) {
        CSetupDlg dlg;
        m_pSetupDlg = &dlg;
        dlg.DoModal();
        m_pSetupDlg = nullptr;
        return;
    }
    // Opened again from inside the dialog's own modal loop: show the open one instead.
    const framework::CString title = GetInfo();
    framework::CWnd* setup = framework::CWnd::FindWindow(nullptr, title.c_str());
    if (!setup) return;
    framework::CWnd* active = framework::CWnd::GetActiveWindow();
    setup->SetForegroundWindow();
    setup->ShowWindow(framework::ShowCommand::Normal);
    // A dialog the setup dialog opened stays above it.
    if (active && active->GetSafeHwnd() != setup->GetSafeHwnd()) {
        active->SetForegroundWindow();
        active->ShowWindow(framework::ShowCommand::Normal);
    }
}

}  // namespace scrivlock
