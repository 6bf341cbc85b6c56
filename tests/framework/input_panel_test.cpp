// The input panel comes up when an edit of a dialog with the preference control gets the focus,
// types into that edit, and goes away on request or with the dialog.
#include <QApplication>

#include "fixture.h"
#include "framework/device_screen.h"
#include "framework/input_panel.h"
#include "test_dialogs.h"

using framework::testing::Probe;

namespace {

framework::CWnd* Panel() {
    return framework::CWnd::FindWindow(framework::kInputPanelClass, nullptr);
}

void FocusEdit(Probe& p, int id) {
    p.Dialog().GetDlgItem(id)->SetFocus();
    QApplication::processEvents();
}

class InputPanelTest : public FrameworkTest {};

TEST_F(InputPanelTest, TypesIntoTheFocusedEdit) {
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->IsWindowVisible());
    framework::CDialog dlg(testres::IDD_PASSWORDS);
    driver.OnDialog(testres::IDD_PASSWORDS, [&](Probe& p) {
        FocusEdit(p, testres::IDC_PASSWORD_NEW);
        ASSERT_TRUE(Panel()->IsWindowVisible());
        framework::CRect panel;
        Panel()->GetWindowRect(&panel);
        EXPECT_EQ(panel.bottom, 320);
        EXPECT_EQ(panel.Width(), 240);
        auto* keys = static_cast<framework::InputPanel*>(Panel());
        keys->PressKey(u"Shift");
        EXPECT_TRUE(keys->IsShifted());
        keys->PressKey(u"Shift");
        EXPECT_FALSE(keys->IsShifted());
        for (const char16_t* key : {u"p", u"Shift", u"w", u"1", u"x", u"Bksp", u"Space", u"9"})
            EXPECT_TRUE(keys->PressKey(key)) << framework::ToUtf8(key);
        EXPECT_EQ(p.Text(testres::IDC_PASSWORD_NEW), u"pW1 9");
        EXPECT_EQ(p.Text(testres::IDC_PASSWORD_OLD), u"");
        // The symbol layout types what its keys show until switched back.
        for (const char16_t* key : {u"Sym", u"q", u"w", u"x", u"Sym", u"q"})
            EXPECT_TRUE(keys->PressKey(key)) << framework::ToUtf8(key);
        EXPECT_EQ(p.Text(testres::IDC_PASSWORD_NEW), u"pW1 9!@\"q");
        EXPECT_FALSE(keys->ShowsSymbols());
        // Keys take no focus: the next edit gets the next keys.
        FocusEdit(p, testres::IDC_PASSWORD_CONFIRM);
        keys->PressKey(u"z");
        EXPECT_EQ(p.Text(testres::IDC_PASSWORD_CONFIRM), u"z");
        EXPECT_EQ(p.Text(testres::IDC_PASSWORD_NEW), u"pW1 9!@\"q");
        EXPECT_TRUE(framework::ShowInputPanel(false));
        EXPECT_FALSE(Panel()->IsWindowVisible());
        FocusEdit(p, testres::IDC_PASSWORD_OLD);
        EXPECT_TRUE(Panel()->IsWindowVisible());
        p.End(2);
    });
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_FALSE(Panel()->IsWindowVisible());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// A message box over a dialog that covers the keyboard's place (a full-screen password prompt)
// hands the dialog back with the keyboard still on top: a tablet has no other keys for the
// next try.
TEST_F(InputPanelTest, StaysOnTopOfItsDialogAfterAMessageBox) {
    framework::CDialog dlg(testres::IDD_PASSWORDS);
    driver.AnswerMessageBox(u"Invalid Password.", framework::IDOK);
    driver.OnDialog(testres::IDD_PASSWORDS, [&](Probe& p) {
        p.Dialog().MoveWindow(0, framework::kTaskbarHeight, framework::kScreenWidth,
                              framework::kScreenHeight - framework::kTaskbarHeight);
        FocusEdit(p, testres::IDC_PASSWORD_NEW);
        ASSERT_TRUE(Panel()->IsWindowVisible());
        framework::CRect panel;
        Panel()->GetWindowRect(&panel);
        const QPoint inside(panel.left + panel.Width() / 2, panel.top + panel.Height() / 2);
        const auto onTop = [&] {
            const QWidget* hit = framework::DeviceScreen::Current().childAt(inside);
            return hit && (hit == Panel()->Widget() || Panel()->Widget()->isAncestorOf(hit));
        };
        EXPECT_TRUE(onTop());
        p.Dialog().MessageBox(u"Invalid Password.", u"Password");
        QApplication::processEvents();
        EXPECT_TRUE(Panel()->IsWindowVisible());
        EXPECT_TRUE(onTop());
        p.End(2);
    });
    dlg.DoModal();
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(InputPanelTest, DialogWithoutPreferenceLeavesItHidden) {
    framework::CDialog dlg(&testdlg::kTemplate);
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        FocusEdit(p, testdlg::IDC_NAME);
        EXPECT_FALSE(Panel()->IsWindowVisible());
        // Shown by request it still types.
        Panel()->ShowWindow(framework::ShowCommand::Show);
        static_cast<framework::InputPanel*>(Panel())->PressKey(u"k");
        EXPECT_EQ(p.Text(testdlg::IDC_NAME), u"k");
        Panel()->ShowWindow(framework::ShowCommand::Hide);
        p.End(1);
    });
    dlg.DoModal();
}

// As the password prompt does: focus into the edit during initialisation, before the dialog
// shows, and the keyboard shown by request types into it.
class CPromptLikeDlg : public framework::CDialog {
  public:
    CPromptLikeDlg() : CDialog(testres::IDD_PROMPT) {}

  protected:
    bool OnInitDialog() override {
        framework::ShowInputPanel(true);
        CDialog::OnInitDialog();
        GetDlgItem(testres::IDC_PROMPT_EDIT)->SetFocus();
        return false;
    }
};

TEST_F(InputPanelTest, FocusSetDuringInitialisationHoldsOnceShown) {
    CPromptLikeDlg dlg;
    driver.OnDialog(testres::IDD_PROMPT, [&](Probe& p) {
        QApplication::processEvents();
        EXPECT_EQ(framework::CWnd::GetFocus(), p.Dialog().GetDlgItem(testres::IDC_PROMPT_EDIT));
        ASSERT_TRUE(Panel()->IsWindowVisible());
        static_cast<framework::InputPanel*>(Panel())->PressKey(u"k");
        EXPECT_EQ(p.Text(testres::IDC_PROMPT_EDIT), u"k");
        p.End(1);
    });
    dlg.DoModal();
}

TEST(InputPanelAbsentTest, ScreenWithoutPanel) {
    framework::testing::EnsureApplication();
    framework::testing::ScopedScreen screen(/*inputPanel=*/false);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(framework::ShowInputPanel(true));
}

}  // namespace
