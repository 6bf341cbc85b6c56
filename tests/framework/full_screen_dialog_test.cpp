// The pattern of the applet's full-screen dialogs on a pad template of the same geometry: an
// owner window of a fresh class, shell requests in OnInitDialog, the pad rectangle taken from a
// placeholder control that then shrinks to nothing, pen samples in client coordinates, ink and the
// hidden statics drawn by the paint handler.
#include "fixture.h"
#include "framework/dc.h"
#include "framework/device_screen.h"
#include "framework/dialog.h"
#include "platform/clock.h"

using framework::CPoint;
using framework::CRect;
using framework::testing::Probe;

namespace {

class CFullScreenPadDlg : public framework::CDialog {
  public:
    CFullScreenPadDlg() : CDialog(testres::IDD_PAD) {}

    int DoModal() override {
        framework::CWnd owner;
        owner.CreateEx(RegisterWindowClass(u"FullScreenOwner"), framework::AppName(),
                       {-1, -1, -1, -1}, true);
        framework::CWnd* saved = m_pParentWnd;
        m_pParentWnd = &owner;
        const int result = CDialog::DoModal();
        m_pParentWnd = saved;
        owner.DestroyWindow();
        return result;
    }

    CRect m_rcPad;
    int m_nWindowTop = 0;
    std::vector<std::pair<CPoint, uint32_t>> m_samples;  // (point, ms since first touch)
    uint32_t m_dwStart = 0;

  protected:
    bool OnInitDialog() override {
        framework::ShellHideDoneButton(*this);
        ModifyStyle(0, framework::style::kFullScreenNoCaption);
        CDialog::OnInitDialog();
        framework::ShellFullScreen(*this, framework::kShellHideStartIcon);
        GetDlgItem(testres::IDC_PAD_AREA)->GetWindowRect(&m_rcPad);
        ScreenToClient(&m_rcPad);
        GetDlgItem(testres::IDC_PAD_AREA)->MoveWindow(0, 0, 0, 0);
        GetDlgItem(testres::IDC_PAD_VERSION)->SetWindowText(u"1.3.0.1012");
        CRect window;
        GetWindowRect(&window);
        m_nWindowTop = window.top;
        return true;
    }
    void OnLButtonDown(unsigned flags, CPoint p) {
        if (m_samples.empty() && m_rcPad.PtInRect(p)) m_dwStart = platform::TickCount();
        if (!m_samples.empty() || m_rcPad.PtInRect(p))
            m_samples.push_back({p, platform::TickCount() - m_dwStart});
        CDialog::OnLButtonDown(flags, p);
    }
    void OnMouseMove(unsigned, CPoint p) {
        if (m_samples.empty()) return;
        m_samples.push_back({p, platform::TickCount() - m_dwStart});
        CRect r{p.x - 6, p.y - 6, p.x + 6, p.y + 6};
        InvalidateRect(&r, true);
    }
    void OnPaint() {
        if (!m_background.IsLoaded()) m_background.LoadBitmap(testres::IDB_BACKGROUND);
        framework::CPaintDC dc(this);
        dc.DrawBitmap(0, 0, m_background);
        dc.SetBkMode(framework::BkMode::Transparent);
        for (size_t i = 0; i < m_samples.size(); ++i) {
            if (i == 0)
                dc.MoveTo(m_samples[i].first);
            else
                dc.LineTo(m_samples[i].first);
        }
        for (framework::CWnd* child : GetChildren()) {
            if (child->GetClassName() != u"static") continue;
            CRect r;
            child->GetWindowRect(&r);
            ScreenToClient(&r);
            const uint32_t type = child->GetStyle() & framework::style::kStaticTypeMask;
            unsigned format = framework::dt::kWordBreak;
            if (type == framework::style::kStaticCenter) format |= framework::dt::kCenter;
            if (type == framework::style::kStaticRight) format |= framework::dt::kRight;
            dc.DrawText(child->GetWindowText(), &r, format);
        }
    }

  private:
    framework::CBitmap m_background;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFullScreenPadDlg, framework::CDialog)
ON_PAINT()
ON_LBUTTONDOWN()
ON_MOUSEMOVE()
END_MESSAGE_MAP()

class FullScreenDialogTest : public FrameworkTest {};

bool Dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 80;
}

TEST_F(FullScreenDialogTest, PadInkAndStaticsOfAFullScreenPad) {
    CFullScreenPadDlg dlg;
    QImage image;
    driver.OnDialog(testres::IDD_PAD, [&](Probe& p) {
        EXPECT_EQ(dlg.m_rcPad, (CRect{23, 68, 217, 187}));
        EXPECT_EQ(dlg.m_nWindowTop, 24);
        CRect placeholder;
        dlg.GetDlgItem(testres::IDC_PAD_AREA)->GetWindowRect(&placeholder);
        EXPECT_TRUE(placeholder.IsRectEmpty());
        const framework::TaskbarState bar = framework::DeviceScreen::Current().Taskbar();
        EXPECT_FALSE(bar.doneButtonVisible);
        EXPECT_FALSE(bar.startIconVisible);
        // The owner window exists, disabled, titled with the application's name.
        framework::CWnd* owner = framework::CWnd::FindWindow(nullptr, testres::kAppName);
        ASSERT_NE(owner, nullptr);
        EXPECT_FALSE(owner->IsWindowEnabled());

        p.PenDown({5, 5});  // outside the pad: no signature yet
        p.PenUp({5, 5});
        p.Stroke({{40, 100}, {80, 100}, {80, 140}}, 12);
        image = p.Grab();
        p.End(1);
    });
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(framework::CWnd::FindWindow(nullptr, testres::kAppName), nullptr);
    ASSERT_EQ(dlg.m_samples.size(), 3u);
    EXPECT_EQ(dlg.m_samples[0], (std::pair<CPoint, uint32_t>{{40, 100}, 0}));
    EXPECT_EQ(dlg.m_samples[2], (std::pair<CPoint, uint32_t>{{80, 140}, 24}));
    ASSERT_FALSE(image.isNull());
    for (int x = 40; x < 80; ++x)
        EXPECT_TRUE(Dark(image, x, 100)) << x;
    for (int y = 100; y < 140; ++y)
        EXPECT_TRUE(Dark(image, 80, y)) << y;
    EXPECT_FALSE(Dark(image, 60, 120));
    // The hidden statics' texts are painted: something dark in their rectangles.
    auto anyDark = [&](CRect r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < std::min(r.right, 240); ++x)
                if (Dark(image, x, y)) return true;
        return false;
    };
    EXPECT_TRUE(anyDark({0, 52, 239, 67}));      // the title (control 1010)
    EXPECT_TRUE(anyDark({179, 234, 241, 249}));  // the version (control 1012)
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

}  // namespace
