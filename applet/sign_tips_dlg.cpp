#include "applet/sign_tips_dlg.h"

#include <algorithm>

#include "applet/resources/scrivlock_resources.h"

namespace scrivlock {

CSignTipsDlg::CSignTipsDlg(framework::CWnd* parent) : CDialog(IDD_SIGN_TIPS, parent) {}

BEGIN_MESSAGE_MAP(CSignTipsDlg, framework::CDialog)
ON_VSCROLL()
END_MESSAGE_MAP()

bool CSignTipsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nPage = 30;
    m_nRange = 30;
    m_nPos = 0;
    SetScrollRange(0, 0, m_nRange, false);
    SetScrollPos(0, m_nPos, true);
    return true;
}

void CSignTipsDlg::OnVScroll(unsigned code, unsigned pos, framework::CWnd* bar) {
    int32_t step = 0;
    switch (code) {
        case framework::kScrollLineUp:
            step = -1;
            break;
        case framework::kScrollLineDown:
            step = 1;
            break;
        case framework::kScrollPageUp:
            step = m_nPage > 0 ? -m_nPage : -1;
            break;
        case framework::kScrollPageDown:
            step = m_nPage > 0 ? m_nPage : 1;
            break;
        case framework::kScrollThumbTrack:
            step = static_cast<int32_t>(pos) - m_nPos;
            break;
        case framework::kScrollTop:
            step = -m_nPos;
            break;
        case framework::kScrollBottom:
            step = m_nRange - m_nPos;
            break;
        default:
            break;
    }
    step = std::clamp(step, -m_nPos, m_nRange - m_nPos);
    if (step != 0) {
        m_nPos += step;
        ScrollWindow(0, -kPixelsPerUnit * step);
        SetScrollPos(0, m_nPos, true);
        Invalidate(true);
    }
    CDialog::OnVScroll(code, pos, bar);
}

}  // namespace scrivlock
