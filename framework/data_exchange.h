// Data exchange between a dialog's members and its controls, driven by UpdateData:
//
//   void CMyDlg::DoDataExchange(framework::CDataExchange* pDX) {
//       framework::DDX_Control(pDX, 1013, m_comboIdle);
//       framework::DDX_Check(pDX, 1003, m_bEnable);
//       framework::DDX_Text(pDX, 1011, m_strPassword);
//   }
#pragma once

#include "framework/types.h"
#include "platform/secret.h"

namespace framework {

class CWnd;

class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, bool saveAndValidate);
    // The control of that identifier; null (and the exchange marked failed) when missing.
    CWnd* PrepareCtrl(int id);

    bool m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    bool m_bFailed = false;
};

// Edit (or any control's) text.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// A password edit's text. A text too long for a secret fails the exchange.
void DDX_Text(CDataExchange* pDX, int id, platform::Secret& value);
// Check box or radio button: 0 clear, 1 checked.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// Binds a control object to the dialog's control (once; later exchanges do nothing).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// Combo box selection index (-1 none).
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);

}  // namespace framework
