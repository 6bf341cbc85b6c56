// The set-password dialog: its refusals keep the dialog open and store nothing, a refused
// first attempt is retried with an empty old password, and "Old Password" starts filled.
#include "applet/set_password_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applet_dialog_fixture.h"
#include "lock/password.h"
#include "lock/password_rules.h"

using framework::IDCANCEL;
using framework::IDOK;
using framework::testing::Probe;
using scrivlock::CheckStorablePassword;
using scrivlock::CSetPasswordDlg;
using scrivlock::PasswordRefusal;

namespace {

class SetPasswordDlgTest : public AppletDialogTest {
  protected:
    // Runs the dialog: types the texts, presses OK, and reports whether the dialog was still
    // open afterwards (cancelling it then).
    int run(const std::u16string& password, const std::u16string& confirm,
            bool* leftOpen = nullptr) {
        CSetPasswordDlg dlg;
        dlg.m_strIdentity = m_identity;
        driver.OnDialog(scrivlock::IDD_SET_PASSWORD, [&](Probe& p) {
            p.Type(scrivlock::IDC_SET_PASSWORD_NEW, password);
            p.Type(scrivlock::IDC_SET_PASSWORD_CONFIRM, confirm);
            p.Click(IDOK);
            if (leftOpen) *leftOpen = !p.Dialog().HasEnded();
            if (!p.Dialog().HasEnded()) p.Click(IDCANCEL);
        });
        return dlg.DoModal();
    }
    bool storedPassword(std::u16string& password) const {
        platform::Secret secret;
        if (!scrivlock::LoadStoredPassword(m_identity, secret)) return false;
        password = std::u16string(secret.view());
        return true;
    }
};

TEST_F(SetPasswordDlgTest, RefusalsKeepTheDialogOpenAndStoreNothing) {
    struct Case {
        std::u16string password;
        std::u16string confirm;
        std::u16string message;
    } cases[] = {
        {u"short7c", u"short7c", u"Passwords should at least be 8 characters in length"},
        {u"Password1", u"password1", u"Passwords did not match"},
        {u"abcdefghij0123456789x", u"abcdefghij0123456789x",
         u"Passwords can have at most 20 characters"},
        // Codes 233 and 8364: transformed values outside 0..99 do not decode to themselves.
        {u"caf\u00e9latte", u"caf\u00e9latte", u"Passwords can only contain"},
        {u"\u20acuro-sign", u"\u20acuro-sign", u"Passwords can only contain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(framework::ToUtf8(c.password));
        const size_t before = driver.MessageTexts().size();
        bool leftOpen = false;
        EXPECT_EQ(run(c.password, c.confirm, &leftOpen), IDCANCEL);
        EXPECT_TRUE(leftOpen);
        const std::vector<framework::CString> texts = driver.MessageTexts();
        ASSERT_EQ(texts.size(), before + 1);
        EXPECT_EQ(texts.back().find(c.message), 0u) << framework::ToUtf8(texts.back());
        std::u16string stored;
        EXPECT_FALSE(storedPassword(stored));
        EXPECT_FALSE(systemPasswordActive());
    }
}

TEST_F(SetPasswordDlgTest, LongestAndEdgeCharacterPasswordsAreStoredAndComeBack) {
    for (const std::u16string password :
         {u"abcdefghij0123456789", u"&'()*+,-./:;<=>?@[\\]", u"~~~~~~~~ZZzz00"}) {
        SCOPED_TRACE(framework::ToUtf8(password));
        EXPECT_EQ(run(password, password), IDOK);
        std::u16string stored;
        ASSERT_TRUE(storedPassword(stored));
        EXPECT_EQ(stored, password);
        EXPECT_TRUE(systemPasswordIs(password));
        EXPECT_TRUE(systemPasswordActive());
        EXPECT_EQ(scrivlock::ReadPowerOnFlag(), 1);
    }
    EXPECT_TRUE(driver.MessageTexts().empty());
}

TEST_F(SetPasswordDlgTest, OldPasswordStartsWithTheStoredOne) {
    CSetPasswordDlg empty;
    empty.m_strIdentity = m_identity;
    driver.OnDialog(scrivlock::IDD_SET_PASSWORD, [&](Probe& p) {
        EXPECT_EQ(p.Text(scrivlock::IDC_SET_PASSWORD_OLD), u"");
        p.Click(IDCANCEL);
    });
    EXPECT_EQ(empty.DoModal(), IDCANCEL);

    ASSERT_TRUE(scrivlock::StorePassword(u"", u"stored-one", m_identity));
    CSetPasswordDlg filled;
    filled.m_strIdentity = m_identity;
    driver.OnDialog(scrivlock::IDD_SET_PASSWORD, [&](Probe& p) {
        EXPECT_EQ(p.Text(scrivlock::IDC_SET_PASSWORD_OLD), u"stored-one");
        p.Click(IDCANCEL);
    });
    EXPECT_EQ(filled.DoModal(), IDCANCEL);
}

TEST_F(SetPasswordDlgTest, ChangingTheStoredPasswordUsesItAsTheOldOne) {
    ASSERT_TRUE(scrivlock::StorePassword(u"", u"first-pass", m_identity));
    EXPECT_EQ(run(u"second-pass", u"second-pass"), IDOK);
    std::u16string stored;
    ASSERT_TRUE(storedPassword(stored));
    EXPECT_EQ(stored, u"second-pass");
    EXPECT_TRUE(systemPasswordIs(u"second-pass"));
    EXPECT_TRUE(driver.MessageTexts().empty());
}

TEST_F(SetPasswordDlgTest, FirstAttemptRefusedSecondWithEmptyOldPasswordSucceeds) {
    // A stored password the system no longer has: the old one is refused, an empty one works.
    ASSERT_TRUE(
        scrivlock::WritePasswordValue(scrivlock::EncodePassword(u"forgotten1", m_identity)));
    ASSERT_TRUE(systemPasswordIs(u""));
    CSetPasswordDlg dlg;
    dlg.m_strIdentity = m_identity;
    driver.OnDialog(scrivlock::IDD_SET_PASSWORD, [&](Probe& p) {
        EXPECT_EQ(p.Text(scrivlock::IDC_SET_PASSWORD_OLD), u"forgotten1");
        p.Type(scrivlock::IDC_SET_PASSWORD_NEW, u"brand-new-1");
        p.Type(scrivlock::IDC_SET_PASSWORD_CONFIRM, u"brand-new-1");
        p.Click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    std::u16string stored;
    ASSERT_TRUE(storedPassword(stored));
    EXPECT_EQ(stored, u"brand-new-1");
    EXPECT_TRUE(systemPasswordIs(u"brand-new-1"));
    EXPECT_TRUE(systemPasswordActive());
    EXPECT_TRUE(driver.MessageTexts().empty());
}

TEST_F(SetPasswordDlgTest, BothAttemptsRefusedShowTheErrorAndKeepThePreviousValue) {
    // The system has a password the applet does not know, so neither attempt may change it.
    ASSERT_TRUE(setSystemPassword(u"", u"elsewhere1"));
    ASSERT_TRUE(scrivlock::WritePasswordValue(scrivlock::EncodePassword(u"previous1", m_identity)));
    bool leftOpen = false;
    EXPECT_EQ(run(u"attempted1", u"attempted1", &leftOpen), IDCANCEL);
    EXPECT_TRUE(leftOpen);
    EXPECT_EQ(driver.MessageTexts(), std::vector<framework::CString>{
                                         u"Error setting password. Password could not be set"});
    std::u16string stored;
    ASSERT_TRUE(storedPassword(stored));
    EXPECT_EQ(stored, u"previous1");
    EXPECT_TRUE(systemPasswordIs(u"elsewhere1"));
}

}  // namespace

namespace {

TEST(PasswordRulesTest, LengthLimitFollowsTheDecoderAndTheIdentitysDigits) {
    using scrivlock::MaxStorablePasswordLength;
    struct Case {
        std::u16string identity;
        size_t limit;
    } cases[] = {
        {u"", 0},
        {u"A", 1},                      // "65": one key digit
        {u"12345678901234567890", 19},  // the last digit is never a key digit
        {u"123456789012345678901", 20},
        {u"0123456789ABCDEF0123456789ABCDEF", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(framework::ToUtf8(c.identity));
        EXPECT_EQ(MaxStorablePasswordLength(c.identity), c.limit);
        const std::u16string fits(c.limit, u'k');
        const std::u16string over(c.limit + 1, u'k');
        if (c.limit > 0) {
            EXPECT_EQ(CheckStorablePassword(fits, c.identity), PasswordRefusal::None);
        }
        EXPECT_EQ(CheckStorablePassword(over, c.identity), PasswordRefusal::TooLong);
    }
}

TEST(PasswordRulesTest, AcceptedExactlyWhenTheStoredFormGivesThePasswordBack) {
    // Identities of one repeated digit put every key digit 0..9 under the last character.
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        const std::u16string identity(32, digit);
        for (char16_t code = 1; code < 0x300; ++code) {
            const std::u16string password = std::u16string(u"abcdefg") + code;
            const PasswordRefusal refusal = CheckStorablePassword(password, identity);
            const bool roundTrips =
                scrivlock::DecodePassword(scrivlock::EncodePassword(password, identity),
                                          identity) == password;
            ASSERT_EQ(refusal == PasswordRefusal::None, roundTrips)
                << int(code) << " " << int(digit);
            // 38..128 qualify under any key digit; below 29 and above 137 never.
            if (code >= 38 && code <= 128) {
                ASSERT_EQ(refusal, PasswordRefusal::None) << int(code);
            }
            if (code < 29 || code > 137) {
                ASSERT_EQ(refusal, PasswordRefusal::BadCharacter) << int(code);
            }
        }
    }
}

}  // namespace
