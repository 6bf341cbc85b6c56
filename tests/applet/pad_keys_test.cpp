// Attacks on the pad that cost the owner attempts without a signature: keys pressed to wake
// the screen or sent by another program (Return, Enter, Space, Escape), a command 1 that
// reaches the pad by another way than its verdict, and Accept on an empty pad. None of them
// may press a button of the pad, end it recognised, or count.
#include <QApplication>
#include <QKeyEvent>

#include "applet/owner_gate.h"
#include "gate_fixture.h"

using framework::IDOK;
using framework::testing::Probe;

namespace {

constexpr char16_t kNoSign[] = u"No sign submitted. Please submit a sign.";
constexpr char16_t kPassword[] = u"Handheld7";

void Press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

QWidget* Control(Probe& p, int id) {
    framework::CWnd* control = p.Dialog().GetDlgItem(id);
    return control ? control->Widget() : nullptr;
}

class CountingRecorder : public scrivlock::AttemptRecorder {
  public:
    bool RecordAttempt() override {
        ++count;
        return true;
    }
    int count = 0;
};

class PadKeysTest : public GateTest {
  protected:
    void SetUp() override {
        GateTest::SetUp();
        WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
        StorePassword(kPassword);
        // One attempt left, and the worst action behind it.
        ASSERT_TRUE(scrivlock::WriteFailCount(2));
        ASSERT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionHardReset));
        m_template = readFile(TemplateHostPath());
    }
    static uint32_t StoredCount() {
        uint32_t count = 99;
        return scrivlock::ReadFailCount(count) ? count : 1000;
    }
    std::vector<int> Dialogs() const {
        std::vector<int> ids;
        for (const auto& e : driver.Events())
            if (!e.messageBox) ids.push_back(e.templateId);
        return ids;
    }
    // The owner, still able to get in once the keys are through.
    void SignGenuinely(Probe& p) {
        Draw(p, "U3S5.TXT");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    }

    std::string m_template;
};

// Every key someone presses to wake a locked screen, or a program floods in, at the pad itself
// and at each of its buttons, even one that was given the focus: nothing is pressed, the pad
// stays up, nothing is counted. The owner's signature still opens the gate afterwards.
TEST_F(PadKeysTest, AKeyFloodAtThePadPressesNoButtonAndCostsNothing) {
    ASSERT_TRUE(scrivlock::WriteAllowPassword(1));
    const struct {
        const char* name;
        int key;
        QString text;
    } keys[] = {
        {"Return", Qt::Key_Return, "\r"}, {"Enter", Qt::Key_Enter, "\r"},
        {"Space", Qt::Key_Space, " "},    {"Escape", Qt::Key_Escape, QString(QChar(0x1b))},
        {"Select", Qt::Key_Select, {}},
    };
    bool upAfterKeys = false;
    uint32_t countAfterKeys = 1000;
    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        std::vector<QWidget*> targets = {p.Dialog().Widget()};
        for (int id :
             {scrivlock::IDC_SIGN_ACCEPT, scrivlock::IDC_SIGN_RESIGN, scrivlock::IDC_SIGN_PAD})
            targets.push_back(Control(p, id));
        for (QWidget* target : targets) {
            ASSERT_NE(target, nullptr);
            target->setFocus(Qt::OtherFocusReason);
            for (const auto& k : keys)
                for (int i = 0; i < 20; ++i) {
                    Press(target, k.key, k.text);
                    if (QWidget* focus = QApplication::focusWidget()) Press(focus, k.key, k.text);
                }
        }
        // "Password" opens with Return once Tab moved there (TabThenReturnOpensThePasswordWay);
        // nothing else presses it.
        QWidget* password = Control(p, scrivlock::IDC_SIGN_PASSWORD);
        for (const auto& k : keys)
            if (k.key != Qt::Key_Return && k.key != Qt::Key_Enter) Press(password, k.key, k.text);
        upAfterKeys = !p.Dialog().HasEnded();
        countAfterKeys = StoredCount();
        if (upAfterKeys) SignGenuinely(p);
    });
    EXPECT_EQ(scrivlock::OwnerGate(nullptr), scrivlock::GateResult::Recognised);
    EXPECT_TRUE(upAfterKeys);
    EXPECT_EQ(countAfterKeys, 2u);
    EXPECT_TRUE(driver.MessageTexts().empty());
    EXPECT_EQ(Dialogs(), std::vector<int>{scrivlock::IDD_SIGN});
    EXPECT_EQ(StoredCount(), 0u);
}

// An owner without a pointer: Tab reaches "Password" and Return on it opens the fallback
// password, which takes the keyboard as before.
TEST_F(PadKeysTest, TabThenReturnOpensThePasswordWay) {
    ASSERT_TRUE(scrivlock::WriteAllowPassword(1));
    bool focused = false;
    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        QWidget* password = Control(p, scrivlock::IDC_SIGN_PASSWORD);
        // Nothing of the pad has the keyboard before Tab.
        focused = p.Dialog().Widget()->window()->focusWidget() == password;
        EXPECT_FALSE(focused);
        Press(p.Dialog().Widget(), Qt::Key_Return, "\r");
        Press(p.Dialog().Widget(), Qt::Key_Tab);
        focused = p.Dialog().Widget()->window()->focusWidget() == password;
        Press(password, Qt::Key_Space, " ");
        EXPECT_FALSE(p.Dialog().HasEnded()) << "Space pressed Password";
        Press(password, Qt::Key_Return, "\r");
    });
    driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [](Probe& p) {
        p.Type(scrivlock::IDC_PROMPT_PASSWORD, kPassword);
        p.Click(IDOK);
    });
    EXPECT_EQ(scrivlock::OwnerGate(nullptr), scrivlock::GateResult::Recognised);
    EXPECT_TRUE(focused);
    EXPECT_EQ(Dialogs(), (std::vector<int>{scrivlock::IDD_SIGN, scrivlock::IDD_PASSWORD_PROMPT}));
    EXPECT_EQ(StoredCount(), 0u);
}

// Command 1 is "recognised" to the pad's callers. With no default button to press (Accept
// hidden and disabled) the Enter key's fallback sends it; the Done button and a plain command
// send it too. None of them ends the pad, and none records an attempt.
TEST_F(PadKeysTest, ThePadEndsRecognisedOnlyThroughTheVerdict) {
    CountingRecorder recorder;
    bool up = false;
    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        framework::CWnd* accept = p.Dialog().GetDlgItem(scrivlock::IDC_SIGN_ACCEPT);
        accept->ShowWindow(framework::ShowCommand::Hide);
        accept->EnableWindow(false);
        p.Dialog().PressDefaultButton();
        // The fallback itself, as a dialog that takes key commands has it.
        p.Dialog().SetKeyCommands(true);
        p.Dialog().PressDefaultButton();
        Press(p.Dialog().Widget(), Qt::Key_Return, "\r");
        m_screen->Screen().PressDone();
        framework::Message command;
        command.kind = framework::MessageKind::Command;
        command.id = IDOK;
        p.Dialog().Dispatch(command);
        up = !p.Dialog().HasEnded();
        if (up) p.End(framework::IDCANCEL);
    });
    scrivlock::CSignDlg pad = scrivlock::CSignDlg::ForGate(m_owner);
    pad.SetAttemptRecorder(&recorder);
    EXPECT_EQ(pad.DoModal(), framework::IDCANCEL);
    EXPECT_TRUE(up);
    EXPECT_EQ(recorder.count, 0);
    EXPECT_TRUE(driver.MessageTexts().empty());
}

// Accept on an empty pad at the gate: the message, and the pad stays up for the next try.
// Nothing is counted, the template is neither read for a verdict nor written.
TEST_F(PadKeysTest, AnEmptyAcceptAtTheGateCostsNothing) {
    driver.AnswerMessageBox(kNoSign, IDOK, true);
    bool up = false;
    uint32_t countAfterEmpty = 1000;
    std::string templateAfterEmpty;
    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        for (int i = 0; i < 5; ++i)
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        up = !p.Dialog().HasEnded();
        countAfterEmpty = StoredCount();
        templateAfterEmpty = readFile(TemplateHostPath());
        if (up) SignGenuinely(p);
    });
    EXPECT_EQ(scrivlock::OwnerGate(nullptr), scrivlock::GateResult::Recognised);
    EXPECT_TRUE(up);
    EXPECT_EQ(countAfterEmpty, 2u);
    EXPECT_EQ(templateAfterEmpty, m_template);
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::u16string>(5, kNoSign));
    EXPECT_EQ(Dialogs(), std::vector<int>{scrivlock::IDD_SIGN});
}

}  // namespace
