// The tips dialog scrolls its contents in units of 4 pixels, clamped to 0..30.
#include "applet/sign_tips_dlg.h"
#include "gate_fixture.h"

using framework::CRect;
using scrivlock::CSignTipsDlg;

namespace {

void Scroll(CSignTipsDlg& dlg, unsigned code, unsigned pos = 0) {
    framework::Message m;
    m.kind = framework::MessageKind::VScroll;
    m.code = code;
    m.pos = pos;
    dlg.Dispatch(m);
}

// Where the OK button sits, in the dialog's client coordinates.
int OkTop(CSignTipsDlg& dlg) {
    CRect r;
    dlg.GetDlgItem(framework::IDOK)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r.top;
}

}  // namespace

class SignTipsTest : public GateTest {
  protected:
    void Run(const std::function<void(CSignTipsDlg&)>& body) {
        driver.OnDialog(scrivlock::IDD_SIGN_TIPS, [&](Probe& p) {
            EXPECT_EQ(p.Caption(), u"Helpful Information");
            body(static_cast<CSignTipsDlg&>(p.Dialog()));
            p.Click(framework::IDOK);
        });
        CSignTipsDlg dlg;
        EXPECT_EQ(dlg.DoModal(), 1);
        EXPECT_EQ(driver.UnexpectedCount(), 0);
    }
};

TEST_F(SignTipsTest, LineDownStopsAtTheRange) {
    Run([](CSignTipsDlg& dlg) {
        const int top = OkTop(dlg);
        for (int i = 0; i < 30; ++i)
            Scroll(dlg, framework::kScrollLineDown);
        EXPECT_EQ(dlg.ScrollPosition(), 30);
        EXPECT_EQ(OkTop(dlg), top - 120);
        Scroll(dlg, framework::kScrollLineDown);
        EXPECT_EQ(dlg.ScrollPosition(), 30);
        EXPECT_EQ(OkTop(dlg), top - 120);
        EXPECT_EQ(dlg.GetScrollPos(0), 30);
    });
}

TEST_F(SignTipsTest, StepsByCode) {
    struct Case {
        const char* name;
        int from;
        unsigned code, pos;
        int to;
    };
    const Case cases[] = {
        {"page down clamps", 10, framework::kScrollPageDown, 0, 30},
        {"page up", 30, framework::kScrollPageUp, 0, 0},
        {"line up at the top", 0, framework::kScrollLineUp, 0, 0},
        {"thumb track", 5, framework::kScrollThumbTrack, 12, 12},
        {"thumb track beyond the range", 5, framework::kScrollThumbTrack, 90, 30},
        {"bottom", 3, framework::kScrollBottom, 0, 30},
        {"top", 17, framework::kScrollTop, 0, 0},
        {"end of scroll does nothing", 8, framework::kScrollEnd, 0, 8},
        {"thumb position does nothing", 8, framework::kScrollThumbPosition, 2, 8},
    };
    Run([&](CSignTipsDlg& dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Scroll(dlg, framework::kScrollTop);
            Scroll(dlg, framework::kScrollThumbTrack, static_cast<unsigned>(c.from));
            ASSERT_EQ(dlg.ScrollPosition(), c.from);
            const int top = OkTop(dlg);
            Scroll(dlg, c.code, c.pos);
            EXPECT_EQ(dlg.ScrollPosition(), c.to);
            EXPECT_EQ(OkTop(dlg), top - 4 * (c.to - c.from));
        }
    });
}
