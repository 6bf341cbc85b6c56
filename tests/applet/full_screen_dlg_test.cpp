// The full-screen dialogs run under a zero-size window of their own at (-1, -1), titled with
// the application's name, and keep the caller's window disabled meanwhile.
#include "applet/full_screen_dlg.h"
#include "framework/resources.h"
#include "gate_fixture.h"

using framework::CRect;
using framework::CWnd;

TEST_F(GateTest, FullScreenDialogRunsUnderItsOwnOwnerWindow) {
    CWnd caller;
    ASSERT_TRUE(caller.CreateEx(u"Caller", u"Caller", framework::kWorkArea, true));
    bool checked = false;
    driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [&](Probe& p) {
        CWnd* owner = CWnd::FindWindow(nullptr, framework::AppName().c_str());
        ASSERT_NE(owner, nullptr);
        EXPECT_NE(owner, &caller);
        CRect r;
        owner->GetWindowRect(&r);
        EXPECT_EQ(r.left, -1);
        EXPECT_EQ(r.top, -1);
        EXPECT_TRUE(r.IsRectEmpty());
        EXPECT_TRUE(owner->IsWindowVisible());
        EXPECT_FALSE(caller.IsWindowEnabled());
        checked = true;
        p.End(7);
    });
    scrivlock::CFullScreenDlg dlg(scrivlock::IDD_PASSWORD_PROMPT, &caller);
    EXPECT_EQ(dlg.DoModal(), 7);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(caller.IsWindowEnabled());
    EXPECT_EQ(CWnd::FindWindow(nullptr, framework::AppName().c_str()), nullptr);
}

TEST_F(GateTest, FullScreenDialogWithoutTemplateFailsWithMinusOne) {
    scrivlock::CFullScreenDlg dlg(4242, nullptr);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(CWnd::FindWindow(nullptr, framework::AppName().c_str()), nullptr);
}
