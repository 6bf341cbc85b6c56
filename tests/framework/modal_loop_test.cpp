// Modal loops nest: a dialog opened from a dialog's handler runs its own loop with its owner
// disabled, returns its end code there, and the outer dialog goes on to end with its own.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "fixture.h"
#include "framework/detail/modal_hook.h"
#include "framework/device_screen.h"
#include "framework/message_box.h"
#include "framework/power_wait.h"
#include "platform/power.h"
#include "test_dialogs.h"

using framework::testing::Probe;

namespace {

// Command IDC_TEN opens an inner dialog (owned by this one) and keeps the code it returned.
class COuterDlg : public framework::CDialog {
  public:
    explicit COuterDlg(framework::CWnd* parent = nullptr) : CDialog(&testdlg::kTemplate, parent) {}
    int innerResult = 0;
    bool ownerDisabledWhileInner = false;

  protected:
    void OnOpenInner() {
        framework::CDialog inner(&testdlg::kTemplate, this);
        innerResult = inner.DoModal();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COuterDlg, framework::CDialog)
ON_COMMAND(testdlg::IDC_TEN, OnOpenInner)
END_MESSAGE_MAP()

class CEndsAtInitDlg : public framework::CDialog {
  public:
    CEndsAtInitDlg() : CDialog(&testdlg::kTemplate) {}

  protected:
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        EndDialog(42);
        return true;
    }
};

class ModalLoopTest : public FrameworkTest {};

TEST_F(ModalLoopTest, NestedLoopsEndWithTheirOwnCodes) {
    COuterDlg outer;
    bool outerEnabledInside = true;
    bool outerEnabledAfter = false;
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        driver.OnDialog(testdlg::IDD_TEST, [&](Probe& inner) {
            outerEnabledInside = outer.IsWindowEnabled();
            EXPECT_TRUE(inner.Dialog().IsWindowEnabled());
            EXPECT_EQ(framework::CWnd::GetActiveWindow(), &inner.Dialog());
            inner.End(7);
        });
        p.Click(testdlg::IDC_TEN);
        outerEnabledAfter = outer.IsWindowEnabled();
        EXPECT_EQ(framework::CWnd::GetActiveWindow(), &outer);
        p.Click(framework::IDOK);
    });
    EXPECT_EQ(outer.DoModal(), 1);
    EXPECT_EQ(outer.innerResult, 7);
    EXPECT_FALSE(outerEnabledInside);
    EXPECT_TRUE(outerEnabledAfter);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_EQ(outer.GetSafeHwnd(), nullptr);  // destroyed when the loop ended
}

TEST_F(ModalLoopTest, EndCodesOfTheStandardWays) {
    struct Case {
        const char* how;
        std::function<void(Probe&)> act;
        int expected;
    } cases[] = {
        {"OK button", [](Probe& p) { p.Click(framework::IDOK); }, 1},
        {"Cancel button", [](Probe& p) { p.Click(framework::IDCANCEL); }, 2},
        {"Escape key",
         [](Probe& p) {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(p.Dialog().Widget(), &e);
         },
         2},
        {"Enter key presses the default button",
         [](Probe& p) {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(p.Dialog().Widget(), &e);
         },
         1},
        {"taskbar Done button", [](Probe&) { framework::DeviceScreen::Current().PressDone(); }, 1},
        {"EndDialog", [](Probe& p) { p.End(-5); }, -5},
    };
    for (const Case& c : cases) {
        framework::CDialog dlg(&testdlg::kTemplate);
        driver.OnDialog(testdlg::IDD_TEST, c.act);
        EXPECT_EQ(dlg.DoModal(), c.expected) << c.how;
    }
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(ModalLoopTest, EndDialogDuringInitNeverShowsTheDialog) {
    CEndsAtInitDlg dlg;
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_TRUE(driver.Events().empty());
}

TEST_F(ModalLoopTest, OwnerWindowOfAnotherKindIsDisabledAndComesBack) {
    // A plain top-level window as owner, the way full-screen dialogs make their own.
    framework::CWnd owner;
    const framework::CString className = framework::CWnd::RegisterWindowClass(u"Owner");
    ASSERT_TRUE(owner.CreateEx(className, u"Scrivlock", {-1, -1, -1, -1}, true));
    EXPECT_EQ(framework::CWnd::FindWindow(className.c_str(), nullptr), &owner);
    framework::CDialog dlg(&testdlg::kTemplate, &owner);
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        EXPECT_FALSE(owner.IsWindowEnabled());
        p.End(4);
    });
    EXPECT_EQ(dlg.DoModal(), 4);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_TRUE(owner.DestroyWindow());
    EXPECT_EQ(framework::CWnd::FindWindow(className.c_str(), nullptr), nullptr);
}

TEST_F(ModalLoopTest, UndrivenDialogIsCancelledAndReported) {
    framework::CDialog dlg(&testdlg::kTemplate);
    EXPECT_EQ(dlg.DoModal(), 2);
    ASSERT_EQ(driver.Events().size(), 1u);
    EXPECT_FALSE(driver.Events()[0].expected);
    EXPECT_EQ(driver.UnexpectedCount(), 1);
}

// The application quits under a running dialog or the wait for the device to run again: whatever
// the wait would return, a caller like the power-on gate would take as an answer (a failed attempt)
// and wait again, in a loop that no input can stop. The program ends there instead, with its own
// status.
TEST_F(ModalLoopTest, QuitDuringAModalLoopNeverReportsAResult) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kReturned = 60;
    const auto exitSoon = [] { QTimer::singleShot(0, [] { QCoreApplication::exit(0); }); };
    struct Case {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"a dialog the application exits under",
         [&] {
             exitSoon();
             framework::CDialog dlg(&testdlg::kTemplate);
             std::_Exit(kReturned + dlg.DoModal());
         }},
        {"a dialog opened after the application exited",
         [] {
             QCoreApplication::exit(0);
             framework::CDialog dlg(&testdlg::kTemplate);
             std::_Exit(kReturned + dlg.DoModal());
         }},
        {"a message box the application exits under",
         [&] {
             exitSoon();
             std::_Exit(kReturned + framework::AppMessageBox(u"Sign did not match", 0));
         }},
        {"a power-on wait the application exits under",
         [&] {
             exitSoon();
             platform::RequestPowerOff();
             std::_Exit(kReturned + (framework::WaitUntilPoweredOn() ? 1 : 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                // Nothing answers for the dialog but the application's end.
                framework::detail::SetModalObserver(nullptr);
                c.run();
            },
            testing::ExitedWithCode(framework::kAbandonedModalExitStatus), "quit");
    }
}

}  // namespace
