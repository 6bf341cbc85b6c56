// The power-on gate: failures counted in the settings across calls, the three actions after
// the third failure, the power-off and the wake-up, and the fallback password.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "applet/owner_gate.h"
#include "applet/password_prompt_dlg.h"
#include "framework/controls.h"
#include "framework/input_panel.h"
#include "gate_fixture.h"
#include "platform/power.h"

using framework::CPoint;
using framework::IDCANCEL;
using framework::IDOK;
using scrivlock::GateResult;

namespace {

constexpr char16_t kInvalid[] = u"Invalid Password.";
constexpr char16_t kPassword[] = u"Handheld7";

// The shell's window: it records any tap it gets; the gate sends it none.
class ShellWindow : public framework::CWnd {
  public:
    std::vector<std::pair<char, CPoint>> taps;

  protected:
    void OnLButtonDown(unsigned, CPoint p) { taps.push_back({'d', p}); }
    void OnLButtonUp(unsigned, CPoint p) { taps.push_back({'u', p}); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ShellWindow, framework::CWnd)
ON_LBUTTONDOWN()
ON_LBUTTONUP()
END_MESSAGE_MAP()

}  // namespace

class GateLockoutTest : public GateTest {
  protected:
    void SetUp() override {
        GateTest::SetUp();
        ASSERT_TRUE(m_shell.CreateEx(u"ShellWindow", u"Shell", framework::kWorkArea, true));
        m_listener = platform::AddPowerListener([this](platform::PowerEvent e) {
            m_power.push_back(e);
            if (e == platform::PowerEvent::Reboot) m_restarted = platform::RestartDevice();
            // Someone switches the device on again: at once, or once the test says so.
            if (e == platform::PowerEvent::PowerKeyUp) {
                if (m_switchOn) {
                    m_switchOn();
                } else {
                    ++m_switchedOn;
                    platform::NotifyPoweredOn();
                }
            }
        });
    }
    void TearDown() override {
        platform::RemovePowerListener(m_listener);
        platform::NotifyPoweredOn();  // nothing left pending for the next test
        m_shell.DestroyWindow();
        GateTest::TearDown();
    }

    static uint32_t StoredCount() {
        uint32_t count = 99;
        return scrivlock::ReadFailCount(count) ? count : 1000;
    }
    // A failed signature attempt: a scribble, with no template on the device to match.
    void FailSignature(int times) {
        driver.AnswerMessageBox(u"is faulty.", IDOK, true);
        for (int i = 0; i < times; ++i)
            driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
                Scribble(p);
                p.Click(scrivlock::IDC_SIGN_ACCEPT);
            });
    }
    void SwitchToPassword() {
        driver.OnDialog(scrivlock::IDD_SIGN,
                        [](Probe& p) { EXPECT_TRUE(p.Click(scrivlock::IDC_SIGN_PASSWORD)); });
    }
    void TypePassword(std::u16string text, uint32_t expectCount = 1000) {
        driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [text, expectCount](Probe& p) {
            if (expectCount != 1000) {
                EXPECT_EQ(StoredCount(), expectCount);
            }
            p.Type(scrivlock::IDC_PROMPT_PASSWORD, text);
            p.Click(IDOK);
        });
    }
    std::vector<int> Dialogs() const {
        std::vector<int> ids;
        for (const auto& e : driver.Events())
            if (!e.messageBox) ids.push_back(e.templateId);
        return ids;
    }
    bool PoweredOffOnce() const {
        return m_power == std::vector<platform::PowerEvent>{platform::PowerEvent::PowerKeyDown,
                                                            platform::PowerEvent::PowerKeyUp};
    }
    // The gate came back once the device was switched on again after each power-off, through
    // the power-on notice alone: no input was made up for any window.
    bool CameBackOn() const {
        const auto offs =
            std::count(m_power.begin(), m_power.end(), platform::PowerEvent::PowerKeyUp);
        return offs > 0 && m_switchedOn == offs && !platform::PowerOffPending() &&
               m_shell.taps.empty();
    }

    ShellWindow m_shell;
    int m_listener = 0;
    std::vector<platform::PowerEvent> m_power;
    std::function<void()> m_switchOn;  // how the device is switched on, when not at once
    long m_switchedOn = 0;
    bool m_restarted = false;
};

TEST_F(GateLockoutTest, StoredCountOfTwoAndOneFailureTriggersTheAction) {
    ASSERT_TRUE(scrivlock::WriteFailCount(2));
    ASSERT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionReset));
    FailSignature(1);
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::LockedOut);
    EXPECT_EQ(Dialogs(), std::vector<int>{scrivlock::IDD_SIGN});
    EXPECT_EQ(StoredCount(), 0u);
    EXPECT_TRUE(PoweredOffOnce());
    EXPECT_TRUE(CameBackOn());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GateLockoutTest, ThreeFailuresThenTheActionOfTheSettings) {
    struct Case {
        const char* name;
        int action;  // -1: none stored
        uint32_t countAfter;
    };
    const Case cases[] = {
        {"none stored: decrement", -1, 2},
        {"decrement", scrivlock::FailActionDecrement, 2},
        {"reset", scrivlock::FailActionReset, 0},
        {"unknown", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(scrivlock::WriteFailCount(0));
        if (c.action >= 0) {
            ASSERT_TRUE(scrivlock::WriteFailAction(static_cast<uint32_t>(c.action)));
        }
        m_power.clear();
        m_switchedOn = 0;
        m_shell.taps.clear();
        const size_t before = Dialogs().size();
        FailSignature(3);
        EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::LockedOut);
        EXPECT_EQ(Dialogs().size() - before, 3u);
        EXPECT_EQ(StoredCount(), c.countAfter);
        EXPECT_TRUE(PoweredOffOnce());
        EXPECT_TRUE(CameBackOn());
    }
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// Keys and taps queued as the gate switches the device off (a key flood, a held key) reach the
// event loop before the shell has switched off. The gate once took the first of them as the
// device running again and started over on a device about to go dark. Now only the shell's
// notice that it switched the device on ends the wait.
TEST_F(GateLockoutTest, KeysAndTapsQueuedAtThePowerOffDoNotWakeTheGate) {
    ASSERT_TRUE(scrivlock::WriteFailCount(3));
    ASSERT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionReset));
    bool switchedOn = false;
    bool pendingThroughInput = false;
    m_switchOn = [&] {
        QWidget* screen = &m_screen->Screen();
        const QPointF at(120, 160);
        QCoreApplication::postEvent(
            screen, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
        QCoreApplication::postEvent(
            screen, new QMouseEvent(QEvent::MouseButtonPress, at, screen->mapToGlobal(at),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QTimer::singleShot(100, [&] {
            pendingThroughInput = platform::PowerOffPending();
            switchedOn = true;
            ++m_switchedOn;
            platform::NotifyPoweredOn();
        });
    };
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::LockedOut);
    EXPECT_TRUE(switchedOn);
    EXPECT_TRUE(pendingThroughInput);
    EXPECT_TRUE(CameBackOn());
    EXPECT_EQ(StoredCount(), 0u);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(GateLockoutTest, AfterDecrementEveryFurtherFailureSwitchesOffAgain) {
    ASSERT_TRUE(scrivlock::WriteFailCount(3));
    // Acts before any dialog, then allows exactly one attempt per power-on.
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::LockedOut);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(StoredCount(), 2u);
    FailSignature(1);
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::LockedOut);
    EXPECT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(StoredCount(), 2u);
    EXPECT_EQ(m_power.size(), 4u);
}

TEST_F(GateLockoutTest, HardResetErasesTheDeviceAndNothingElse) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    const std::string outside = base_ + "/outside.txt";
    writeFile(outside, "keep");
    ASSERT_TRUE(scrivlock::WriteFailCount(2));
    ASSERT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionHardReset));
    FailSignature(1);
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::LockedOut);
    EXPECT_TRUE(m_restarted);
    ASSERT_FALSE(m_power.empty());
    EXPECT_EQ(m_power.front(), platform::PowerEvent::Reboot);
    EXPECT_FALSE(TemplateExists());
    uint32_t count = 99, action = 99;
    EXPECT_FALSE(scrivlock::ReadFailCount(count));
    EXPECT_FALSE(scrivlock::ReadFailAction(action));
    EXPECT_EQ(readFile(outside), "keep");
    EXPECT_TRUE(CameBackOn());
}

TEST_F(GateLockoutTest, GenuineSignatureReleasesAndClearsTheCount) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    ASSERT_TRUE(scrivlock::WriteFailCount(2));
    driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
        Draw(p, "U3S5.TXT");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::Recognised);
    EXPECT_EQ(StoredCount(), 0u);
    EXPECT_TRUE(m_power.empty());
    EXPECT_TRUE(driver.MessageTexts().empty());
}

// The owner's own signature from a 500 Hz stylus: it used to fill the pad before half of it was
// written and be refused.
TEST_F(GateLockoutTest, GenuineSignatureFromA500HzPenReleases) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    const auto fast = scriv::testpen::AtReportRate(LoadSignature("U3S5.TXT"), 500);
    ASSERT_GT(fast.pointCount(), 799u);
    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        Draw(p, fast);
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::Recognised);
    EXPECT_EQ(StoredCount(), 0u);
    EXPECT_TRUE(driver.MessageTexts().empty());
}

TEST_F(GateLockoutTest, ForgeryCountsAsAFailure) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    ASSERT_TRUE(scrivlock::WriteFailCount(2));
    driver.AnswerMessageBox(u"Sign did not match", IDOK);
    driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
        Draw(p, "U3S21.TXT");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::LockedOut);
    EXPECT_EQ(StoredCount(), 2u);
    EXPECT_TRUE(PoweredOffOnce());
}

TEST_F(GateLockoutTest, MissingTemplateFailsEveryAttempt) {
    const std::u16string faulty = u"The account '" + m_owner + u"' is faulty.";
    driver.AnswerMessageBox(faulty, IDOK, true);
    for (int i = 0; i < 3; ++i)
        driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
            Draw(p, "U3S5.TXT");
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::LockedOut);
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::u16string>(3, faulty));
    EXPECT_EQ(StoredCount(), 2u);
}

TEST_F(GateLockoutTest, PasswordFallbackCountsWrongPasswordsButNotCancel) {
    StorePassword(kPassword);
    ASSERT_TRUE(scrivlock::WriteFailCount(0));
    driver.AnswerMessageBox(kInvalid, IDOK, true);
    SwitchToPassword();
    TypePassword(u"handheld7", 0);  // letter case differs: wrong
    TypePassword(u"Wrong one", 1);  // the prompt comes back after a failure
    driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [](Probe& p) {
        EXPECT_EQ(StoredCount(), 2u);
        p.Click(IDCANCEL);
    });
    driver.OnDialog(scrivlock::IDD_SIGN, [](Probe& p) {
        EXPECT_EQ(StoredCount(), 2u);  // Cancel did not count
        p.Click(scrivlock::IDC_SIGN_PASSWORD);
    });
    TypePassword(kPassword, 2);
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::Recognised);
    EXPECT_EQ(StoredCount(), 0u);
    EXPECT_EQ(Dialogs(),
              (std::vector<int>{scrivlock::IDD_SIGN, scrivlock::IDD_PASSWORD_PROMPT,
                                scrivlock::IDD_PASSWORD_PROMPT, scrivlock::IDD_PASSWORD_PROMPT,
                                scrivlock::IDD_SIGN, scrivlock::IDD_PASSWORD_PROMPT}));
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::u16string>(2, kInvalid));
    EXPECT_TRUE(m_power.empty());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GateLockoutTest, EmptyPasswordOnlyReminds) {
    StorePassword(kPassword);
    SwitchToPassword();
    bool stayedOpen = false;
    driver.OnMessageBox(u"Please enter a password", [](Probe& p) {
        EXPECT_EQ(p.Caption(), u"Scrivlock");
        p.Answer(IDOK);
    });
    driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [&](Probe& p) {
        p.Click(IDOK);
        stayedOpen = !p.Dialog().HasEnded();
        p.Type(scrivlock::IDC_PROMPT_PASSWORD, kPassword);
        p.Click(IDOK);
    });
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::Recognised);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(StoredCount(), 0u);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GateLockoutTest, NoStoredPasswordRefusesEveryInput) {
    ASSERT_TRUE(scrivlock::WriteFailCount(2));
    driver.AnswerMessageBox(kInvalid, IDOK);
    SwitchToPassword();
    TypePassword(u"anything1");
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::LockedOut);
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::u16string>{kInvalid});
}

// Longer than any secret holds: counted and refused like any wrong password, never taken for
// the empty text that matches a device without a stored one.
TEST_F(GateLockoutTest, AnOverlongPasswordIsAWrongOneEvenWithNoneStored) {
    ASSERT_TRUE(scrivlock::WriteFailCount(2));
    driver.AnswerMessageBox(kInvalid, IDOK);
    SwitchToPassword();
    TypePassword(std::u16string(platform::Secret::kCapacity + 1, u'k'), 2);
    // The third failure in a row: the lockout ran.
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::LockedOut);
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::u16string>{kInvalid});
}

TEST_F(GateLockoutTest, PromptRaisesTheInputPanelAndCancelHidesIt) {
    StorePassword(kPassword);
    framework::InputPanel* panel = m_screen->Screen().GetInputPanel();
    ASSERT_NE(panel, nullptr);
    bool shownWhilePrompting = false, masked = false;
    SwitchToPassword();
    driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [&](Probe& p) {
        shownWhilePrompting = panel->IsWindowVisible();
        auto* edit =
            static_cast<framework::CEdit*>(p.Dialog().GetDlgItem(scrivlock::IDC_PROMPT_PASSWORD));
        masked = edit && edit->IsPassword();
        p.Click(IDCANCEL);
    });
    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        EXPECT_FALSE(panel->IsWindowVisible());
        p.Click(scrivlock::IDC_SIGN_PASSWORD);
    });
    TypePassword(kPassword);
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::Recognised);
    EXPECT_TRUE(shownWhilePrompting);
    EXPECT_TRUE(masked);
    EXPECT_FALSE(panel->IsWindowVisible());
}

TEST_F(GateLockoutTest, ForbiddenPasswordLeavesOnlyTheSignature) {
    StorePassword(kPassword);
    ASSERT_TRUE(scrivlock::WriteAllowPassword(0));
    ASSERT_TRUE(scrivlock::WriteFailCount(2));
    driver.AnswerMessageBox(u"is faulty.", IDOK);
    driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
        EXPECT_FALSE(p.IsVisible(scrivlock::IDC_SIGN_PASSWORD));
        EXPECT_FALSE(p.Click(scrivlock::IDC_SIGN_PASSWORD));
        Scribble(p);
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::LockedOut);
    EXPECT_EQ(Dialogs(), std::vector<int>{scrivlock::IDD_SIGN});
}

TEST_F(GateLockoutTest, TheShellWindowIsDisabledWhileTheGateRuns) {
    bool disabled = false;
    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        disabled = !m_shell.IsWindowEnabled();
        p.Click(scrivlock::IDC_SIGN_PASSWORD);
    });
    StorePassword(kPassword);
    TypePassword(kPassword);
    EXPECT_EQ(scrivlock::OwnerGate(&m_shell), GateResult::Recognised);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(m_shell.IsWindowEnabled());
}
