// Message boxes show their text, caption, buttons and icon, and answer with the button pressed.
#include "framework/message_box.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "fixture.h"
#include "framework/detail/message_box_dialog.h"
#include "test_dialogs.h"

using framework::testing::Probe;
namespace mb = framework::mb;

namespace {

class MessageBoxTest : public FrameworkTest {};

TEST_F(MessageBoxTest, AnswersOfEachButtonSet) {
    struct Case {
        unsigned type;
        std::vector<int> buttons;
        int press;
    } cases[] = {
        {mb::kOk, {framework::IDOK}, framework::IDOK},
        {mb::kOkCancel, {framework::IDOK, framework::IDCANCEL}, framework::IDOK},
        {mb::kOkCancel, {framework::IDOK, framework::IDCANCEL}, framework::IDCANCEL},
        {mb::kYesNo | mb::kIconQuestion, {framework::IDYES, framework::IDNO}, framework::IDYES},
        {mb::kYesNo | mb::kIconQuestion, {framework::IDYES, framework::IDNO}, framework::IDNO},
        {mb::kOk | mb::kIconExclamation, {framework::IDOK}, framework::IDOK},
    };
    for (const Case& c : cases) {
        driver.OnMessageBox(u"Continue?", [&](Probe& p) {
            EXPECT_EQ(p.MessageButtons(), c.buttons);
            EXPECT_EQ(p.MessageType(), c.type);
            EXPECT_EQ(p.Caption(), testres::kAppName);
            EXPECT_TRUE(p.Answer(c.press));
        });
        EXPECT_EQ(framework::AppMessageBox(u"Continue?", c.type), c.press) << c.type;
    }
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_EQ(driver.MessageTexts().size(), std::size(cases));
}

TEST_F(MessageBoxTest, OwnedBoxDisablesItsDialogAndKeepsItsCaption) {
    framework::CDialog dlg(&testdlg::kTemplate);
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        driver.OnMessageBox(u"Please enter a password", [&](Probe& box) {
            EXPECT_FALSE(dlg.IsWindowEnabled());
            EXPECT_EQ(box.Caption(), u"Owner's caption");
            EXPECT_EQ(box.MessageText(), u"Please enter a password");
            EXPECT_EQ(box.Text(framework::detail::kMessageBoxTextId), u"Please enter a password");
            box.Answer(framework::IDOK);
        });
        EXPECT_EQ(p.Dialog().MessageBox(u"Please enter a password", u"Owner's caption", mb::kOk),
                  framework::IDOK);
        EXPECT_TRUE(dlg.IsWindowEnabled());
        p.End(1);
    });
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(MessageBoxTest, EscapeAnswersCancelOnlyWhereThereIsOne) {
    struct Case {
        unsigned type;
        int expected;  // after Escape and then, if still open, the first button
    } cases[] = {{mb::kOkCancel, framework::IDCANCEL},
                 {mb::kOk, framework::IDOK},
                 {mb::kYesNo, framework::IDYES}};
    for (const Case& c : cases) {
        driver.OnMessageBox(u"Escape", [](Probe& p) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(p.Dialog().Widget(), &e);
            if (!p.Dialog().HasEnded()) p.Answer(p.MessageButtons().front());
        });
        EXPECT_EQ(framework::AppMessageBox(u"Escape", c.type), c.expected) << c.type;
    }
}

TEST_F(MessageBoxTest, LongTextWrapsInsideTheScreen) {
    const std::u16string text =
        u"Account already exists.  Registration of the owner account requires a successful "
        u"sign. Continue?";
    driver.OnMessageBox(u"Account already exists.", [&](Probe& p) {
        framework::CRect r;
        p.Dialog().GetWindowRect(&r);
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, 240);
        EXPECT_GE(r.top, 24);
        EXPECT_LE(r.bottom, 320);
        framework::CRect label;
        p.Dialog().GetDlgItem(framework::detail::kMessageBoxTextId)->GetWindowRect(&label);
        EXPECT_GT(label.Height(), 20);  // more than one line
        p.Answer(framework::IDNO);
    });
    EXPECT_EQ(framework::AppMessageBox(text, mb::kYesNo | mb::kIconQuestion), framework::IDNO);
    ASSERT_EQ(driver.MessageTexts().size(), 1u);
    EXPECT_EQ(driver.MessageTexts()[0], text);
}

TEST_F(MessageBoxTest, UndrivenBoxGetsItsFirstButton) {
    EXPECT_EQ(framework::AppMessageBox(u"Sign did not match", mb::kOk), framework::IDOK);
    EXPECT_EQ(framework::AppMessageBox(u"Question", mb::kYesNo), framework::IDYES);
    EXPECT_EQ(driver.UnexpectedCount(), 2);
}

}  // namespace
