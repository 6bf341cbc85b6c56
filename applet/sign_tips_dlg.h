// CSignTipsDlg: advice on choosing a secret sign (IDD_SIGN_TIPS), shown before every registration.
// Its content is taller than the screen and scrolls vertically in units of 4 pixels.
#pragma once

#include <cstdint>

#include "framework/dialog.h"

namespace scrivlock {

class CSignTipsDlg : public framework::CDialog {
  public:
    static constexpr int kPixelsPerUnit = 4;

    explicit CSignTipsDlg(framework::CWnd* parent = nullptr);
    bool OnInitDialog() override;

    int32_t ScrollPosition() const { return m_nPos; }

  protected:
    void OnVScroll(unsigned code, unsigned pos, framework::CWnd* bar);

    DECLARE_MESSAGE_MAP()

  private:
    int32_t m_nPage = 30;
    int32_t m_nRange = 30;
    int32_t m_nPos = 0;
};

}  // namespace scrivlock
