// Typed views of a dialog's controls. GetDlgItem hands out these objects (a CButton for a
// button, ...), so a cast of its result to the control's type is valid; DDX_Control binds a
// member of these types to a control.
#pragma once

#include "framework/wnd.h"

namespace framework {

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int CB_ERR = -1;

class CButton : public CWnd {
  public:
    int GetCheck() const;
    void SetCheck(int check);
    // A click as the user makes it: the button's own state changes, then its command goes out.
    void Click();
};

class CEdit : public CWnd {
  public:
    void SetSel(int start, int end);
    void ReplaceSel(std::u16string_view text);
    void SetPasswordChar(char16_t c);
    bool IsPassword() const;
};

class CStatic : public CWnd {};

class CComboBox : public CWnd {
  public:
    int GetCount() const;
    int GetCurSel() const;
    // -1 clears the selection. Returns the new selection or CB_ERR.
    int SetCurSel(int index);
    int AddString(std::u16string_view text);
    void ResetContent();
    CString GetLBText(int index) const;
};

}  // namespace framework
