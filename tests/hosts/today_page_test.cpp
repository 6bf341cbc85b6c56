// Today tells what is true of the lock: off, a plain power-on password, or the signature with
// the action after three wrong ones and whether the password opens it too.
#include <QLabel>

#include "hosts/core/shell_policy.h"
#include "hosts/handheld/today_page.h"
#include "lock/settings_schema.h"
#include "platform/registry.h"
#include "tests/hosts/handheld_fixture.h"

namespace {

using handheld::LockAction;
using handheld::LockFacts;
using handheld::PasswordState;

TEST(DescribeLockTest, SaysHowTheDeviceIsLocked) {
    struct Case {
        LockFacts facts;
        QString state;
        bool offersTheLock;  // the hint says how to lock it with the signature
    } cases[] = {
        {{PasswordState::Inactive, true, 60, LockAction::HardReset, false},
         "Power-on password: off. Anyone can use this device.",
         true},
        {{PasswordState::Unknown, true, 60, LockAction::Reset, true},
         "The system password library is missing: the device stays locked.",
         false},
        {{PasswordState::Active, false, 5, LockAction::Reset, true},
         "Power-on password: on, asked for when the device was off for more than 5 minutes.",
         true},
        {{PasswordState::Active, true, 60, LockAction::Decrement, true},
         "Locked with your signature, asked for when the device was off for more than 1 hour.\n"
         "After three wrong signatures: Decrement Fail Count and power down.\n"
         "Your password opens it too.",
         false},
        {{PasswordState::Active, true, 1, LockAction::Reset, false},
         "Locked with your signature, asked for when the device was off for more than 1 "
         "minute.\n"
         "After three wrong signatures: Reset Fail Count and power down.\n"
         "Only your signature opens it, not your password.",
         false},
        {{PasswordState::Active, true, 1440, LockAction::HardReset, true},
         "Locked with your signature, asked for when the device was off for more than 24 "
         "hours.\n"
         "After three wrong signatures: Hard-reset device (erases all files).\n"
         "Your password opens it too.",
         false},
    };
    for (const Case& c : cases) {
        const handheld::LockTexts texts = handheld::DescribeLock(c.facts);
        EXPECT_EQ(texts.state, c.state);
        EXPECT_EQ(texts.hint.startsWith("To lock the device with your signature"), c.offersTheLock)
            << texts.hint.toStdString();
        EXPECT_TRUE(texts.hint.contains("F12"));
    }
}

class TodayPageTest : public HandheldFixture {
  protected:
    void WriteLockValue(const char16_t* name, uint32_t type, std::vector<uint8_t> data) {
        platform::RegKey* key = nullptr;
        ASSERT_EQ(platform::RegCreateKey(platform::RegRoot::CurrentUser,
                                         scrivlock::schema::kScrivlockKey, &key),
                  platform::RegStatus::Ok);
        EXPECT_EQ(platform::RegWriteValue(key, name, type, data.data(),
                                          static_cast<uint32_t>(data.size())),
                  platform::RegStatus::Ok);
        platform::RegCloseKey(key);
    }
};

// The facts come from where the shell and the gate read them.
TEST_F(TodayPageTest, ReadsTheLockAsTheGateDoes) {
    struct Case {
        std::vector<uint8_t> reset;  // empty: absent
        std::vector<uint8_t> allow;  // empty: absent
        LockAction action;
        bool allowed;
    } cases[] = {
        {{}, {}, LockAction::Decrement, true},
        {{1}, {0, 0, 0, 0}, LockAction::Reset, false},
        {{2}, {5, 0, 0, 0}, LockAction::HardReset, true},
        {{0}, {1, 0, 0, 0}, LockAction::Decrement, true},
        {{7}, {0, 0}, LockAction::Reset, true},                // any other action resets
        {{2, 0}, {0, 0, 0, 0}, LockAction::Decrement, false},  // not one byte: absent
    };
    for (const Case& c : cases) {
        platform::RegKey* key = nullptr;
        if (platform::RegOpenKey(platform::RegRoot::CurrentUser, scrivlock::schema::kScrivlockKey,
                                 &key) == platform::RegStatus::Ok) {
            platform::RegDeleteValue(key, scrivlock::schema::FailActionValue.name);
            platform::RegDeleteValue(key, scrivlock::schema::AllowPassword.name);
            platform::RegCloseKey(key);
        }
        if (!c.reset.empty())
            WriteLockValue(scrivlock::schema::FailActionValue.name, platform::kRegBinary, c.reset);
        if (!c.allow.empty())
            WriteLockValue(scrivlock::schema::AllowPassword.name, platform::kRegDword, c.allow);
        EXPECT_EQ(handheld::LockFailAction(), c.action);
        EXPECT_EQ(handheld::LockAllowsPassword(), c.allowed);
    }
    EXPECT_FALSE(handheld::RedirectsToApplet());
    ASSERT_TRUE(handheld::WriteRedirect(u"\\Windows\\Other.cpl"));
    EXPECT_FALSE(handheld::RedirectsToApplet());
    ASSERT_TRUE(handheld::WriteRedirect(u"\\WINDOWS\\scrivlock.CPL"));
    EXPECT_TRUE(handheld::RedirectsToApplet());
}

TEST_F(TodayPageTest, ShowsTheLockThatIsOn) {
    framework::testing::ScopedScreen screen;
    handheld::TodayPage today([] {}, [] {});
    auto shown = [&] {
        QStringList texts;
        for (QLabel* label : today.Widget()->findChildren<QLabel*>())
            texts << label->text();
        return texts.join("|");
    };
    today.Refresh();
    EXPECT_TRUE(shown().contains("Power-on password: off.")) << shown().toStdString();
    ASSERT_TRUE(handheld::WriteRedirect(handheld::kAppletDevicePath));
    WriteLockValue(scrivlock::schema::FailActionValue.name, platform::kRegBinary, {2});
    WriteLockValue(scrivlock::schema::AllowPassword.name, platform::kRegDword, {0, 0, 0, 0});
    ASSERT_TRUE(handheld::WriteActivePeriod(15));
    SetSystemPassword(u"Quill2026x");
    today.Refresh();
    const QString now = shown();
    EXPECT_TRUE(
        now.contains("Locked with your signature, asked for when the device was off for "
                     "more than 15 minutes."))
        << now.toStdString();
    EXPECT_TRUE(now.contains("Hard-reset device (erases all files)"));
    EXPECT_TRUE(now.contains("Only your signature opens it"));
    EXPECT_FALSE(now.contains("To lock the device with your signature"));
}

}  // namespace
