// The handheld's power cycle with the real applet, loaded by path from the device as the shell
// and the Control Panel load it: enroll through the setup dialog, enable the lock with a
// password, switch off for longer than the idle period, and get back in by signature, by
// password, and after three failures. Signatures of the sample data are written into the pad
// with their own times on the test clock, which the loaded applet follows.
#include <unistd.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "applet/resources/scrivlock_ids.h"
#include "framework/dialog.h"
#include "hosts/core/shell_policy.h"
#include "hosts/core/system_password.h"
#include "hosts/handheld/control_panel.h"
#include "lock/settings_schema.h"
#include "platform/power.h"
#include "platform/registry.h"
#include "signature_file/pad_frame.h"
#include "signature_file/signature_reader.h"
#include "tests/hosts/child_process.h"
#include "tests/hosts/handheld_fixture.h"
#include "tests/support/signature_pen.h"
#include "tests/support/stored_fail_count.h"

namespace {

using framework::testing::Driver;
using framework::testing::Probe;

constexpr int kRebooted = 42;

constexpr char16_t kPassword[] = u"Quill2026x";

class HandheldPowerCycleTest : public HandheldFixture {
  protected:
    void SetUp() override {
        HandheldFixture::SetUp();
        unsetenv("SCRIVLOCK_APPLET");
        shots_ = std::getenv("SCRIV_HANDHELD_SHOTS") ? std::getenv("SCRIV_HANDHELD_SHOTS") : "";
    }

    // Writes a signature into the pad with the pen, its times driving the test clock, which
    // the applet follows.
    static void Draw(Probe& probe, Driver& driver, const std::string& name) {
        scriv::testpen::DrawSignature(probe, driver, scriv::testpen::LoadPadSignature(name));
    }

    // Every signature dialog gets the writer's next file and Accept; each mismatch is answered.
    // Returns the count of attempts made.
    static std::shared_ptr<const int> SignEveryAttemptWith(Driver& driver, int writer) {
        auto attempt = std::make_shared<int>(0);
        driver.OnDialog(
            scrivlock::IDD_SIGN,
            [&driver, attempt, writer](Probe& p) {
                Draw(p, driver,
                     "U" + std::to_string(writer) + "S" + std::to_string(++*attempt) + ".TXT");
                p.Click(scrivlock::IDC_SIGN_ACCEPT);
            },
            true);
        driver.AnswerMessageBox(u"Sign did not match", framework::IDOK, true);
        return attempt;
    }

    // Every signature dialog gets three signatures of another writer, then the owner's; each
    // mismatch is answered. `counts` collects the fail count stored as each dialog opens.
    void SignThreeWrongThenTheOwner(Driver& driver, int& attempts,
                                    std::vector<uint32_t>* counts = nullptr) {
        driver.OnDialog(
            scrivlock::IDD_SIGN,
            [this, &driver, &attempts, counts](Probe& p) {
                if (counts) counts->push_back(StoredFailCount());
                Draw(p, driver,
                     ++attempts <= 3 ? "U2S" + std::to_string(attempts) + ".TXT" : "U1S7.TXT");
                p.Click(scrivlock::IDC_SIGN_ACCEPT);
            },
            true);
        driver.AnswerMessageBox(u"Sign did not match", framework::IDOK, true);
    }

    void Shot(const std::string& name) {
        if (shots_.empty() || !shell_) return;
        QApplication::processEvents();
        shell_->Window()->grab().save(QString::fromStdString(shots_ + "/" + name + ".png"));
    }

    // The owner opens Scrivlock from the Control Panel, enrolls writer 1, enables the lock
    // with a password, asks for it after 1 minute off and picks the action after three
    // mismatches.
    void SetUpTheLock(int actionButton) {
        Driver driver;
        driver.OnDialog(scrivlock::IDD_SIGN_TIPS, [](Probe& p) { p.Click(framework::IDOK); });
        for (const char16_t* text :
             {u"You will now be asked to verify", u"Continue with Secret Sign enrollment pass"})
            driver.AnswerMessageBox(text, framework::IDOK, true);
        driver.OnDialog(scrivlock::IDD_SIGN, [this, &driver](Probe& p) {
            for (int n = 1; n <= 4; ++n) {
                Draw(p, driver, "U1S" + std::to_string(n) + ".TXT");
                if (n == 2) Shot("03-enroll");
                p.Click(scrivlock::IDC_SIGN_ACCEPT);
            }
            Shot("04-enrolled");
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
        driver.OnDialog(scrivlock::IDD_SET_PASSWORD, [this](Probe& p) {
            p.Type(scrivlock::IDC_SET_PASSWORD_NEW, kPassword);
            p.Type(scrivlock::IDC_SET_PASSWORD_CONFIRM, kPassword);
            Shot("05-password");
            p.Click(framework::IDOK);
        });
        driver.AnswerMessageBox(u"This will erase all data", framework::IDOK);
        driver.OnDialog(scrivlock::IDD_SETUP, [&](Probe& p) {
            Shot("02-setup");
            p.Click(scrivlock::IDC_SETUP_ENABLE);
            p.Click(scrivlock::IDC_SETUP_CREATE_SIGN);
            p.SelectCombo(scrivlock::IDC_SETUP_IDLE_PERIOD, 1);  // "1 minutes"
            p.Click(actionButton);
            Shot("06-setup-enabled");
            // The setup dialog has no OK button of its own: the taskbar's Done confirms it.
            EXPECT_TRUE(shell_->Screen().PressDone());
        });
        shell_->ShowControlPanel();
        Shot("01-control-panel");
        ASSERT_TRUE(shell_->ControlPanel().Open(u"Scrivlock"));
        for (const Driver::Event& e : driver.Events())
            if (!e.expected || e.leftOpen)
                ADD_FAILURE() << (e.messageBox ? "message box " : "dialog ") << e.templateId << " "
                              << framework::ToUtf8(e.text) << (e.leftOpen ? " (left open)" : "");
        ASSERT_EQ(driver.UnexpectedCount(), 0);
        ASSERT_EQ(handheld::PowerOnPasswordState(), handheld::PasswordState::Active);
        ASSERT_EQ(handheld::ActivePeriodMinutes(), 1u);
        shell_->ShowToday();
    }

    // Off for longer than the idle period, then on: the shell asks its power-on password.
    void PowerCycle() {
        shell_->SetPretendOffMinutes(2);
        shell_->SwitchOff();
        Shot("07-off");
        ASSERT_FALSE(shell_->IsOn());
        shell_->SwitchOn();
        QApplication::processEvents();
    }

    uint32_t StoredFailCount() { return scriv::testlock::StoredFailCount(); }

    void WriteFailAction(uint8_t action) {
        platform::RegKey* key = nullptr;
        ASSERT_EQ(platform::RegCreateKey(platform::RegRoot::CurrentUser,
                                         scrivlock::schema::kScrivlockKey, &key),
                  platform::RegStatus::Ok);
        EXPECT_EQ(platform::RegWriteValue(key, scrivlock::schema::FailActionValue.name,
                                          platform::kRegBinary, &action, 1),
                  platform::RegStatus::Ok);
        platform::RegCloseKey(key);
    }

    // The device in a handheld process of its own (handheld_child.cpp), which one request may
    // end; this process's shell goes first, as a device has one.
    testchild::Outcome RunChild(const std::string& scenario, std::string* errors = nullptr) {
        shell_.reset();
        testchild::Child child = testchild::Spawn({HANDHELD_CHILD, scenario}, base_ + "/child.err");
        const testchild::Outcome outcome = testchild::Wait(child, std::chrono::seconds(40));
        if (errors) *errors = testchild::ErrorText(child);
        return outcome;
    }

    // The restart replaces the process, as a reboot does, so the device runs in a child process of
    // its own and reports through its exit code what the restart found.
    void RunUntilTheHardReset() {
        StartShell([this] {
            const bool erased = access(file("Windows/Scrivlock.cpl").c_str(), F_OK) != 0 &&
                                access(file("syspassword").c_str(), F_OK) != 0 &&
                                access(file("registry.db").c_str(), F_OK) != 0;
            std::_Exit(erased ? kRebooted : kRebooted + 1);
        });
        SetUpTheLock(scrivlock::IDC_SETUP_HARD_RESET_ACTION);
        Driver driver;
        SignEveryAttemptWith(driver, 3);
        PowerCycle();
        std::_Exit(1);  // the gate let the device go without a restart
    }

    std::string shots_;
};

TEST_F(HandheldPowerCycleTest, EnrollEnableAndUnlockBySignature) {
    StartShell();
    SetUpTheLock(scrivlock::IDC_SETUP_RESET_ACTION);
    Driver driver;
    std::vector<bool> lockedAtGate;
    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        lockedAtGate.push_back(shell_->IsLocked());
        Draw(p, driver, "U1S6.TXT");
        Shot("08-gate");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    PowerCycle();
    EXPECT_EQ(lockedAtGate, std::vector<bool>{true});
    EXPECT_FALSE(shell_->IsLocked());
    EXPECT_EQ(StoredFailCount(), 0u);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    Shot("09-unlocked");
    // Off for less than the idle period: straight back in.
    shell_->SetPretendOffMinutes(std::nullopt);
    shell_->SwitchOff();
    shell_->SwitchOn();
    EXPECT_EQ(driver.Events().size(), 1u);
}

TEST_F(HandheldPowerCycleTest, APowerCycleDuringTheSetupLeavesTheSetupInFront) {
    StartShell();
    SetUpTheLock(scrivlock::IDC_SETUP_RESET_ACTION);
    Driver driver;
    driver.OnDialog(scrivlock::IDD_SIGN, [&driver](Probe& p) {
        Draw(p, driver, "U1S8.TXT");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    framework::CString activeAfterUnlock;
    bool setupOnTop = false;
    driver.OnDialog(scrivlock::IDD_SETUP, [&](Probe& p) {
        PowerCycle();
        if (framework::CWnd* active = framework::CWnd::GetActiveWindow())
            activeAfterUnlock = active->GetWindowText();
        // What the user sees in the middle of the screen is the setup dialog again.
        QWidget* seen = shell_->Screen().childAt(120, 150);
        while (seen && seen->parentWidget() != &shell_->Screen())
            seen = seen->parentWidget();
        setupOnTop = seen == p.Dialog().Widget();
        EXPECT_TRUE(shell_->Screen().PressDone());
    });
    ASSERT_TRUE(shell_->ControlPanel().Open(u"Scrivlock"));
    EXPECT_FALSE(shell_->IsLocked());
    EXPECT_EQ(activeAfterUnlock, u"Scrivlock Setup");
    EXPECT_TRUE(setupOnTop);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(HandheldPowerCycleTest, SwitchingOnWakesAGateThatTheSetupRan) {
    StartShell();
    SetUpTheLock(scrivlock::IDC_SETUP_RESET_ACTION);
    // The setup's own gate (before a new password) fails three times and switches the device
    // off; switched on at once, nothing is due, but the waiting gate must go on.
    shell_->SetPowerListener([&](bool on) {
        if (!on) QTimer::singleShot(100, [&] { shell_->SwitchOn(); });
    });
    shell_->SetPretendOffMinutes(std::nullopt);
    Driver driver;
    const auto attempts = SignEveryAttemptWith(driver, 4);
    driver.AnswerMessageBox(u"Change of password requires a successful sign", framework::IDYES);
    bool setupBack = false;
    driver.OnDialog(scrivlock::IDD_SETUP, [&](Probe& p) {
        p.Click(scrivlock::IDC_SETUP_SET_PASSWORD);
        setupBack = p.Dialog().IsModalRunning();
        EXPECT_TRUE(shell_->Screen().PressDone());
    });
    ASSERT_TRUE(shell_->ControlPanel().Open(u"Scrivlock"));
    EXPECT_EQ(*attempts, 3);
    EXPECT_TRUE(setupBack);
    EXPECT_TRUE(shell_->IsOn());
    EXPECT_FALSE(shell_->IsLocked());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(HandheldPowerCycleTest, UnlockByPassword) {
    StartShell();
    SetUpTheLock(scrivlock::IDC_SETUP_RESET_ACTION);
    Driver driver;
    driver.OnDialog(scrivlock::IDD_SIGN, [](Probe& p) { p.Click(scrivlock::IDC_SIGN_PASSWORD); });
    driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [this](Probe& p) {
        p.Type(scrivlock::IDC_PROMPT_PASSWORD, kPassword);
        Shot("10-password-prompt");
        p.Click(framework::IDOK);
    });
    PowerCycle();
    EXPECT_FALSE(shell_->IsLocked());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_EQ(driver.Events().size(), 2u);
}

TEST_F(HandheldPowerCycleTest, ThreeFailuresSwitchTheDeviceOffUntilItIsSwitchedOnAgain) {
    StartShell();
    SetUpTheLock(scrivlock::IDC_SETUP_DECREMENT_ACTION);
    // While the gate waits for the device, the owner switches it on again.
    int offsInPrompt = 0;
    shell_->SetPowerListener([&](bool on) {
        if (on || !shell_->InPrompt()) return;
        ++offsInPrompt;
        QTimer::singleShot(200, [&] { shell_->SwitchOn(); });
    });
    Driver driver;
    int attempts = 0;
    std::vector<uint32_t> countsSeen;
    SignThreeWrongThenTheOwner(driver, attempts, &countsSeen);
    PowerCycle();
    EXPECT_EQ(offsInPrompt, 1);
    EXPECT_EQ(attempts, 4);
    // The third failure stores 3; the action leaves 2, so one more failure would switch off.
    EXPECT_EQ(countsSeen, (std::vector<uint32_t>{0, 1, 2, 2}));
    EXPECT_TRUE(shell_->IsOn());
    EXPECT_FALSE(shell_->IsLocked());
    EXPECT_EQ(StoredFailCount(), 0u);
}

// The dark screen's list after the gate's own power-off: the gate waits for the device to run
// again, and a pick from the list must neither be lost nor wake it.
TEST_F(HandheldPowerCycleTest, TheDarkScreensListTakesARealClickWhileTheGateWaits) {
    StartShell({}, true);
    SetUpTheLock(scrivlock::IDC_SETUP_RESET_ACTION);
    auto* power = shell_->Window()->findChild<QPushButton*>("power");
    ASSERT_NE(power, nullptr);
    Driver driver;
    int attempts = 0;
    int attemptsWhileOff = -1;
    QRect open;
    int picked = -1;
    bool stayedOff = false;
    shell_->SetPowerListener([&](bool on) {
        if (on || !shell_->InPrompt()) return;
        QTimer::singleShot(0, [&] {
            attemptsWhileOff = attempts;
            open = PickFromOffScreenList(3);
            picked = OffScreenList()->currentIndex();
            QApplication::processEvents();
            stayedOff = !shell_->IsOn() && shell_->InPrompt() && attempts == attemptsWhileOff;
            shell_->SwitchOn();
        });
    });
    SignThreeWrongThenTheOwner(driver, attempts);
    PowerCycle();
    EXPECT_EQ(attemptsWhileOff, 3);
    EXPECT_EQ(picked, 3);
    EXPECT_TRUE(stayedOff);
    ASSERT_FALSE(open.isEmpty());
    EXPECT_TRUE(GlobalRect(&shell_->Screen()).contains(open));
    EXPECT_FALSE(open.intersects(GlobalRect(power)));
    EXPECT_EQ(attempts, 4);
    EXPECT_FALSE(shell_->IsLocked());
}

TEST_F(HandheldPowerCycleTest, ThreeFailuresWithHardResetRestartOnAnEmptyDevice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunUntilTheHardReset(), testing::ExitedWithCode(kRebooted), "");
}

// A window manager's close and the application's quit come while the signature dialog runs:
// both are refused, the dialog goes on, nothing is counted, and the owner still gets in.
TEST_F(HandheldPowerCycleTest, CloseRequestAtTheGateIsRefused) {
    StartShell();
    SetUpTheLock(scrivlock::IDC_SETUP_RESET_ACTION);
    for (const char* scenario : {"close-at-gate", "quit-at-gate"}) {
        SCOPED_TRACE(scenario);
        const testchild::Outcome outcome = RunChild(scenario);
        EXPECT_TRUE(outcome.exited && outcome.status == 0) << outcome.Describe();
        EXPECT_EQ(StoredFailCount(), 0u);
        EXPECT_EQ(handheld::PowerOnPasswordState(), handheld::PasswordState::Active);
    }
}

// The application is made to exit under the gate (nothing can refuse that): the program ends
// at once with the device as it was, still locked. Before, every dialog of the gate returned at
// once and counted, in a loop: the count ran up, the action fired again and again, and with
// "Hard-reset device" the next start erased the device.
TEST_F(HandheldPowerCycleTest, QuitRequestDuringTheGateCountsNothing) {
    StartShell();
    SetUpTheLock(scrivlock::IDC_SETUP_HARD_RESET_ACTION);
    struct Case {
        const char* scenario;
        uint8_t action;
        uint32_t countAfter;
    } cases[] = {
        {"exit-at-gate", 2, 0},    // hard reset configured: a count would end in an erase
        {"exit-while-off", 0, 2},  // three real failures, decremented, then the wait is cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        WriteFailAction(c.action);
        std::string errors;
        const testchild::Outcome outcome = RunChild(c.scenario, &errors);
        EXPECT_TRUE(outcome.exited && outcome.status == framework::kAbandonedModalExitStatus)
            << outcome.Describe() << "\n"
            << errors;
        EXPECT_EQ(StoredFailCount(), c.countAfter);
        EXPECT_FALSE(platform::CleanStartMarked());
        EXPECT_EQ(access(file("Windows/Scrivlock.cpl").c_str(), F_OK), 0);
        EXPECT_EQ(handheld::PowerOnPasswordState(), handheld::PasswordState::Active);
    }
}

// Keys pressed to wake the device, or sent to it, at the gate's pad: nothing is pressed and
// nothing counted. The bezel then tells the attempts left and, before the last one, what a
// failure does; the gate's dark screen says why it went dark and how to go on.
TEST_F(HandheldPowerCycleTest, KeysCostNothingAndTheBezelTellsWhatTheNextFailureDoes) {
    StartShell({}, true);
    SetUpTheLock(scrivlock::IDC_SETUP_DECREMENT_ACTION);
    auto* notice = shell_->Window()->findChild<QLabel*>("attemptsNotice");
    auto* hint = shell_->Window()->findChild<QLabel*>("offHint");
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(hint, nullptr);
    QString darkScreen;
    shell_->SetPowerListener([&](bool on) {
        if (on || !shell_->InPrompt()) return;
        darkScreen = hint->text();
        Shot("off-after-three");
        QTimer::singleShot(100, [&] { shell_->SwitchOn(); });
    });
    Driver driver;
    int attempts = 0;
    std::vector<QString> shown;
    uint32_t countAfterKeys = 1000;
    size_t messagesAfterKeys = 1000;
    driver.OnDialog(
        scrivlock::IDD_SIGN,
        [&](Probe& p) {
            QApplication::processEvents();
            shown.push_back(notice->isVisible() ? notice->text() : QString("(hidden)"));
            if (attempts == 2) Shot("gate-last-attempt");
            if (attempts == 0) {
                // At the window (the focus, if any), the pad and its Accept button.
                framework::CWnd* accept = p.Dialog().GetDlgItem(scrivlock::IDC_SIGN_ACCEPT);
                for (QWidget* target : {shell_->Window(), p.Dialog().Widget(), accept->Widget()})
                    for (int i = 0; i < 10; ++i)
                        for (Qt::Key key :
                             {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape})
                            QTest::keyClick(target, key);
                QApplication::processEvents();
                countAfterKeys = StoredFailCount();
                messagesAfterKeys = driver.MessageTexts().size();
            }
            Draw(p, driver,
                 ++attempts <= 3 ? "U2S" + std::to_string(attempts) + ".TXT" : "U1S7.TXT");
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        },
        true);
    driver.AnswerMessageBox(u"Sign did not match", framework::IDOK, true);
    PowerCycle();
    EXPECT_EQ(countAfterKeys, 0u);
    EXPECT_EQ(messagesAfterKeys, 0u);
    EXPECT_EQ(attempts, 4);
    const QString last = "Last attempt: a failure switches the device off";
    EXPECT_EQ(shown, (std::vector<QString>{"3 attempts left", "2 attempts left", last, last}));
    EXPECT_TRUE(darkScreen.startsWith("Three wrong attempts in a row switched the device off."))
        << darkScreen.toStdString();
    EXPECT_TRUE(darkScreen.contains("each wrong attempt switches it off again"))
        << darkScreen.toStdString();
    EXPECT_FALSE(shell_->IsLocked());
    EXPECT_FALSE(notice->isVisible());
}

}  // namespace
