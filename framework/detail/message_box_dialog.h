// The dialog behind a message box.
#pragma once

#include <vector>

#include "framework/dialog.h"

namespace framework::detail {

inline constexpr int kMessageBoxTextId = 0xFFFF;

class MessageBoxDialog : public CDialog {
  public:
    MessageBoxDialog(CWnd* owner, std::u16string_view text, std::u16string_view caption,
                     unsigned type);
    const CString& Text() const { return m_text; }
    const CString& Caption() const { return m_caption; }
    unsigned Type() const { return m_type; }
    // The identifiers of its buttons, left to right.
    std::vector<int> Buttons() const;

    void OnOK() override;
    void OnCancel() override;

  protected:
    bool CreateDialogWindow() override;

  private:
    void OnYes();
    void OnNo();
    void OnPaint();

    CString m_text;
    CString m_caption;
    unsigned m_type;
    std::vector<ControlTemplate> m_items;
    DialogTemplate m_template{};
    CRect m_iconRect;

    DECLARE_MESSAGE_MAP()
};

}  // namespace framework::detail
