// What the gate leaves in the system's authentication log, read back through a test sink:
// every attempt's outcome and the count after it, the action after three failures, an
// attempt that could not be recorded; never the password.
#include <sqlite3.h>
#include <syslog.h>

#include "applet/owner_gate.h"
#include "gate_fixture.h"
#include "platform/auth_log.h"
#include "platform/power.h"
#include "platform/registry.h"

using framework::IDOK;
using platform::GateOutcome;

namespace {

constexpr char16_t kPassword[] = u"Handheld7";
constexpr char16_t kWrongPassword[] = u"Handheld8";

class TestLogSink : public platform::AuthLogSink {
  public:
    void Write(const platform::AuthLogEntry& entry) override { entries.push_back(entry); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& e : entries)
            texts.push_back(e.text);
        return texts;
    }
    std::vector<platform::AuthLogEntry> entries;
};

class GateLogTest : public GateTest {
  protected:
    void SetUp() override {
        GateTest::SetUp();
        m_listener = platform::AddPowerListener([this](platform::PowerEvent e) {
            if (e == platform::PowerEvent::Reboot) platform::RestartDevice();
            // Switched on again, so that the gate's wait ends.
            if (e == platform::PowerEvent::PowerKeyUp) platform::NotifyPoweredOn();
        });
        WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
        StorePassword(kPassword);
    }
    void TearDown() override {
        platform::RemovePowerListener(m_listener);
        GateTest::TearDown();
    }
    void Sign(const std::string& file) {
        driver.OnDialog(scrivlock::IDD_SIGN, [this, file](Probe& p) {
            Draw(p, file);
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
    }
    void SignThenPasswords(const std::string& file, std::vector<std::u16string> passwords) {
        driver.OnDialog(scrivlock::IDD_SIGN, [this, file](Probe& p) {
            Draw(p, file);
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
        driver.OnDialog(scrivlock::IDD_SIGN,
                        [](Probe& p) { EXPECT_TRUE(p.Click(scrivlock::IDC_SIGN_PASSWORD)); });
        for (const std::u16string& password : passwords)
            driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [password](Probe& p) {
                p.Type(scrivlock::IDC_PROMPT_PASSWORD, password);
                p.Click(IDOK);
            });
    }

    TestLogSink m_log;
    platform::ScopedAuthLogSink m_hearing{&m_log};
    int m_listener = 0;
};

TEST_F(GateLogTest, EachAttemptWithItsOutcomeAndCountAndNeverThePassword) {
    driver.AnswerMessageBox(u"Sign did not match", IDOK);
    driver.AnswerMessageBox(u"Invalid Password.", IDOK);
    SignThenPasswords("U3S21.TXT", {kWrongPassword, kPassword});
    ASSERT_EQ(scrivlock::OwnerGate(nullptr), scrivlock::GateResult::Recognised);
    EXPECT_EQ(m_log.Texts(), (std::vector<std::string>{
                                 "signature did not match; fail count 1 of 3",
                                 "fallback password refused; fail count 2 of 3",
                                 "fallback password accepted; fail count 0",
                             }));
    ASSERT_EQ(m_log.entries.size(), 3u);
    EXPECT_EQ(m_log.entries[0].outcome, GateOutcome::SignatureMismatched);
    EXPECT_EQ(m_log.entries[2].outcome, GateOutcome::PasswordAccepted);
    EXPECT_EQ(m_log.entries[2].priority, LOG_INFO);
    EXPECT_EQ(m_log.entries[0].priority, LOG_NOTICE);
    for (const auto& e : m_log.entries) {
        EXPECT_EQ(e.text.find("Handheld"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("score"), std::string::npos) << e.text;
    }
}

TEST_F(GateLogTest, AGenuineSignatureIsLoggedAsMatched) {
    ASSERT_TRUE(scrivlock::WriteFailCount(1));
    Sign("U3S5.TXT");
    ASSERT_EQ(scrivlock::OwnerGate(nullptr), scrivlock::GateResult::Recognised);
    EXPECT_EQ(m_log.Texts(), std::vector<std::string>{"signature matched; fail count 0"});
}

TEST_F(GateLogTest, TheActionAfterThreeFailuresWithTheCountItLeft) {
    const struct {
        int action;
        std::string line;
    } cases[] = {
        {scrivlock::FailActionReset,
         "three failures in a row: Reset Fail Count and power down; fail count 0"},
        {scrivlock::FailActionDecrement,
         "three failures in a row: Decrement Fail Count and power down; fail count 2 of 3"},
        {scrivlock::FailActionHardReset,
         "three failures in a row: Hard-reset device (erases all files)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        m_log.entries.clear();
        if (c.action == scrivlock::FailActionHardReset)
            WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
        ASSERT_TRUE(scrivlock::WriteFailCount(2));
        ASSERT_TRUE(scrivlock::WriteFailAction(static_cast<uint32_t>(c.action)));
        driver.AnswerMessageBox(u"Sign did not match", IDOK);
        Sign("U3S21.TXT");
        EXPECT_EQ(scrivlock::OwnerGate(nullptr), scrivlock::GateResult::LockedOut);
        EXPECT_EQ(m_log.Texts(),
                  (std::vector<std::string>{"signature did not match; fail count 3 of 3", c.line}));
        ASSERT_EQ(m_log.entries.size(), 2u);
        EXPECT_EQ(m_log.entries[1].priority, LOG_WARNING);
        EXPECT_FALSE(m_log.entries[1].outcome.has_value());
    }
}

TEST_F(GateLogTest, AnAttemptThatCannotBeRecordedIsLoggedAsSuch) {
    // Another writer holds the store past the gate's patience: the attempt is never judged.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file("registry.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    driver.AnswerMessageBox(u"The attempt could not be recorded", IDOK, true);
    Sign("U3S5.TXT");
    EXPECT_EQ(scrivlock::OwnerGate(nullptr), scrivlock::GateResult::NotRecorded);
    sqlite3_close(holder);
    ASSERT_EQ(m_log.entries.size(), 1u) << testing::PrintToString(m_log.Texts());
    EXPECT_EQ(m_log.entries[0].outcome, GateOutcome::NotRecorded);
}

}  // namespace
