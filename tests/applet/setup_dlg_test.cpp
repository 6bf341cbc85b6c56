// The setup dialog: what it shows from the registry and the template file, what OK writes
// (and what it leaves alone), the password loop when the lock goes on, the clean-up when it
// goes off, and the questions before a sign or password may be replaced.
#include "applet/setup_dlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "applet_dialog_fixture.h"
#include "framework/device_screen.h"
#include "lock/password.h"
#include "lock/template_file.h"

using framework::IDCANCEL;
using framework::IDNO;
using framework::IDOK;
using framework::testing::Probe;
using namespace scrivlock;

namespace {

constexpr int kLockControls[] = {IDC_SETUP_SET_PASSWORD,      IDC_SETUP_CREATE_SIGN,
                                 IDC_SETUP_VERIFY_SIGN,       IDC_SETUP_IDLE_PERIOD,
                                 IDC_SETUP_RESET_ACTION,      IDC_SETUP_DECREMENT_ACTION,
                                 IDC_SETUP_HARD_RESET_ACTION, IDC_SETUP_ALLOW_PASSWORD};

constexpr char16_t kHardResetWarning[] =
    u"This will erase all data from this device in case of three Scrivlock mismatches.";
constexpr char16_t kNoTemplate[] =
    u"Couldn't find the Owner template. Please register the Owner template first";

class SetupDlgTest : public AppletDialogTest {
  protected:
    // Runs the setup dialog with `action` inside its modal loop.
    int run(const std::function<void(Probe&)>& action) {
        CSetupDlg dlg;
        driver.OnDialog(IDD_SETUP, action);
        return dlg.DoModal();
    }
    // The Done button: how a user confirms the dialog.
    void confirm(Probe& p) {
        EXPECT_TRUE(m_screen->Screen().PressDone());
        (void)p;
    }
    void makeTemplate() {
        const std::u16string owner = GetOwnerName(m_identity);
        auto record = std::make_unique<OwnerTemplateRecord>();
        InitTemplateRecord(*record, owner);
        ASSERT_TRUE(WriteTemplateFile(*record, TemplateFilePath(owner)));
        ASSERT_TRUE(TemplateFileExists(owner));
    }
    static bool hasScrivlockValue(const char16_t* name) {
        platform::RegKey* key = nullptr;
        if (platform::RegOpenKey(platform::RegRoot::CurrentUser, kScrivlockKey, &key) !=
            platform::RegStatus::Ok)
            return false;
        uint32_t type = 0, size = 0;
        const bool found =
            platform::RegQueryValueInfo(key, name, &type, &size) == platform::RegStatus::Ok;
        platform::RegCloseKey(key);
        return found;
    }
    static std::optional<uint32_t> failCount() {
        uint32_t count = 0;
        return ReadFailCount(count) ? std::optional<uint32_t>(count) : std::nullopt;
    }
    static std::optional<uint32_t> failAction() {
        uint32_t action = 0;
        return ReadFailAction(action) ? std::optional<uint32_t>(action) : std::nullopt;
    }
    static std::optional<uint32_t> idlePeriod() {
        uint32_t minutes = 0;
        return ReadIdlePeriod(minutes) ? std::optional<uint32_t>(minutes) : std::nullopt;
    }
    std::optional<std::u16string> storedPassword() const {
        platform::Secret password;
        return LoadStoredPassword(m_identity, password)
                   ? std::optional(std::u16string(password.view()))
                   : std::nullopt;
    }
    bool opened(int templateId) const {
        for (const auto& e : driver.Events())
            if (!e.messageBox && e.templateId == templateId) return true;
        return false;
    }
};

TEST_F(SetupDlgTest, EmptyRegistryShowsTheLockOffWithDefaults) {
    EXPECT_EQ(run([&](Probe& p) {
                  EXPECT_EQ(p.Caption(), u"Scrivlock Setup");
                  EXPECT_EQ(p.Check(IDC_SETUP_ENABLE), 0);
                  EXPECT_TRUE(p.IsEnabled(IDC_SETUP_ENABLE));
                  for (int id : kLockControls)
                      EXPECT_FALSE(p.IsEnabled(id)) << id;
                  EXPECT_EQ(p.Check(IDC_SETUP_ALLOW_PASSWORD), 1);
                  EXPECT_EQ(p.Check(IDC_SETUP_RESET_ACTION), 1);
                  EXPECT_EQ(p.Check(IDC_SETUP_DECREMENT_ACTION), 0);
                  EXPECT_EQ(p.Check(IDC_SETUP_HARD_RESET_ACTION), 0);
                  EXPECT_EQ(p.ComboSelection(IDC_SETUP_IDLE_PERIOD), 5);
                  EXPECT_EQ(p.Text(IDC_SETUP_VERSION), u"1.3.0.1012");
                  p.End(IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_TRUE(driver.MessageTexts().empty());
    // Cancel saves nothing.
    EXPECT_FALSE(failCount());
    EXPECT_FALSE(failAction());
    EXPECT_FALSE(idlePeriod());
}

TEST_F(SetupDlgTest, EnableTurnsTheDependentControlsOnAndOff) {
    run([&](Probe& p) {
        p.Click(IDC_SETUP_ENABLE);
        for (int id : kLockControls)
            EXPECT_TRUE(p.IsEnabled(id)) << id;
        p.Click(IDC_SETUP_ENABLE);
        for (int id : kLockControls)
            EXPECT_FALSE(p.IsEnabled(id)) << id;
        p.End(IDCANCEL);
    });
}

TEST_F(SetupDlgTest, StoredActionSelectsItsButtonAndOkWritesTheSelection) {
    struct Case {
        std::optional<uint32_t> stored;
        int checked;
        bool warning;
        uint32_t written;
    } cases[] = {
        {std::nullopt, IDC_SETUP_RESET_ACTION, false, FailActionReset},
        {0, IDC_SETUP_DECREMENT_ACTION, false, FailActionDecrement},
        {1, IDC_SETUP_RESET_ACTION, false, FailActionReset},
        {2, IDC_SETUP_HARD_RESET_ACTION, true, FailActionHardReset},
        {7, IDC_SETUP_DECREMENT_ACTION, false,
         FailActionDecrement},  // unknown values mean decrement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? static_cast<int>(*c.stored) : -1);
        TearDown();
        SetUp();
        if (c.stored) {
            ASSERT_TRUE(WriteFailAction(*c.stored));
        }
        std::optional<unsigned> warningType;
        driver.OnMessageBox(kHardResetWarning, [&](Probe& box) {
            warningType = box.MessageType();
            box.Answer(IDOK);
        });
        EXPECT_EQ(run([&](Probe& p) {
                      for (int id : {IDC_SETUP_RESET_ACTION, IDC_SETUP_DECREMENT_ACTION,
                                     IDC_SETUP_HARD_RESET_ACTION})
                          EXPECT_EQ(p.Check(id), id == c.checked ? 1 : 0) << id;
                      confirm(p);
                  }),
                  IDOK);
        EXPECT_EQ(warningType.has_value(), c.warning);
        if (warningType) {
            EXPECT_EQ(*warningType, framework::mb::kOk | framework::mb::kIconExclamation);
        }
        EXPECT_EQ(failAction(), c.written);
    }
}

TEST_F(SetupDlgTest, ChoosingAnActionByHandWarnsOnlyForTheHardReset) {
    struct Case {
        int click;
        bool warning;
        uint32_t written;
    } cases[] = {
        {IDC_SETUP_DECREMENT_ACTION, false, FailActionDecrement},
        {IDC_SETUP_HARD_RESET_ACTION, true, FailActionHardReset},
        {IDC_SETUP_RESET_ACTION, false, FailActionReset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        ASSERT_TRUE(WriteFailAction(FailActionDecrement));
        const size_t before = driver.MessageTexts().size();
        run([&](Probe& p) {
            p.Click(IDC_SETUP_ENABLE);
            p.Click(c.click);
            for (int id :
                 {IDC_SETUP_RESET_ACTION, IDC_SETUP_DECREMENT_ACTION, IDC_SETUP_HARD_RESET_ACTION})
                EXPECT_EQ(p.Check(id), id == c.click ? 1 : 0) << id;
            confirm(p);
        });
        EXPECT_EQ(driver.MessageTexts().size(), before + (c.warning ? 1 : 0));
        EXPECT_EQ(failAction(), c.written);
    }
}

TEST_F(SetupDlgTest, IdlePeriodSelectionAndWhatOkWrites) {
    struct Case {
        std::optional<uint32_t> stored;
        int selected;
        int choose;  // -1: leave as shown
        std::optional<uint32_t> written;
    } cases[] = {
        {std::nullopt, 5, -1, 60},
        {45, -1, -1, 45},  // not in the list: no selection, and OK keeps
                           // the value
        {120, 6, -1, 120},
        {1440, 8, -1, 1440},
        {0, 0, -1, 0},
        {45, -1, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? static_cast<int>(*c.stored) : -1);
        TearDown();
        SetUp();
        if (c.stored) {
            ASSERT_TRUE(WriteIdlePeriod(*c.stored));
        }
        run([&](Probe& p) {
            EXPECT_EQ(p.ComboSelection(IDC_SETUP_IDLE_PERIOD), c.selected);
            if (c.choose >= 0) {
                p.Click(IDC_SETUP_ENABLE);
                EXPECT_TRUE(p.SelectCombo(IDC_SETUP_IDLE_PERIOD, c.choose));
            }
            confirm(p);
        });
        EXPECT_EQ(idlePeriod(), c.written);
    }
}

TEST_F(SetupDlgTest, OkClearsTheFailCountAndWritesAllowPasswordOnlyWithTheLockOn) {
    ASSERT_TRUE(WriteFailCount(2));
    EXPECT_EQ(run([&](Probe& p) { confirm(p); }), IDOK);
    EXPECT_EQ(failCount(), 0u);
    EXPECT_EQ(failAction(), FailActionReset);
    EXPECT_FALSE(hasScrivlockValue(scrivlock::schema::AllowPassword.name));

    ASSERT_TRUE(WriteFailCount(2));
    EXPECT_EQ(run([&](Probe& p) {
                  p.Click(IDC_SETUP_ENABLE);
                  p.Click(IDC_SETUP_ALLOW_PASSWORD);
                  EXPECT_EQ(p.Check(IDC_SETUP_ALLOW_PASSWORD), 0);
                  confirm(p);
              }),
              IDOK);
    EXPECT_EQ(failCount(), 0u);
    ASSERT_TRUE(hasScrivlockValue(scrivlock::schema::AllowPassword.name));
    EXPECT_FALSE(ReadAllowPassword());
    // Without a template the lock state is not touched.
    EXPECT_FALSE(opened(IDD_SET_PASSWORD));
    EXPECT_EQ(ReadPowerOnFlag(), 0);
    EXPECT_FALSE(systemPasswordActive());
}

TEST_F(SetupDlgTest, LockOnWithTemplateAsksForAPasswordUntilOneIsStored) {
    makeTemplate();
    ASSERT_TRUE(WriteFailCount(2));
    int passwordDialogs = 0;
    driver.OnDialog(
        IDD_SET_PASSWORD,
        [&](Probe& p) {
            ++passwordDialogs;
            if (passwordDialogs == 1) {
                p.Click(IDCANCEL);
                return;
            }
            p.Type(IDC_SET_PASSWORD_NEW, u"owner-pass1");
            p.Type(IDC_SET_PASSWORD_CONFIRM, u"owner-pass1");
            p.Click(IDOK);
        },
        true);
    EXPECT_EQ(run([&](Probe& p) {
                  p.Click(IDC_SETUP_ENABLE);
                  confirm(p);
                  // Cancelled: the dialog stays open, the plain settings are already saved.
                  EXPECT_FALSE(p.Dialog().HasEnded());
                  EXPECT_EQ(passwordDialogs, 1);
                  EXPECT_EQ(failCount(), 0u);
                  EXPECT_FALSE(storedPassword());
                  confirm(p);
              }),
              IDOK);
    EXPECT_EQ(passwordDialogs, 2);
    EXPECT_EQ(storedPassword(), u"owner-pass1");
    EXPECT_EQ(ReadPowerOnFlag(), 1);
    EXPECT_TRUE(systemPasswordIs(u"owner-pass1"));
    EXPECT_TRUE(systemPasswordActive());
    EXPECT_TRUE(driver.MessageTexts().empty());
}

TEST_F(SetupDlgTest, LockOnWithAStoredPasswordActivatesItAgain) {
    makeTemplate();
    ASSERT_TRUE(StorePassword(u"", u"owner-pass1", m_identity));
    ASSERT_TRUE(ActivatePowerOnPassword(u"owner-pass1", 0));
    ASSERT_TRUE(WritePowerOnFlag(1));
    EXPECT_EQ(run([&](Probe& p) {
                  EXPECT_EQ(p.Check(IDC_SETUP_ENABLE), 1);
                  for (int id : kLockControls)
                      EXPECT_TRUE(p.IsEnabled(id)) << id;
                  confirm(p);
              }),
              IDOK);
    EXPECT_FALSE(opened(IDD_SET_PASSWORD));
    EXPECT_TRUE(systemPasswordActive());
    EXPECT_EQ(storedPassword(), u"owner-pass1");
    EXPECT_TRUE(driver.MessageTexts().empty());
}

TEST_F(SetupDlgTest, RefusedActivationIsReportedAndTheDialogStillCloses) {
    makeTemplate();
    // The stored password is not the one the system holds.
    ASSERT_TRUE(WritePasswordValue(EncodePassword(u"stored-pass1", m_identity)));
    ASSERT_TRUE(setSystemPassword(u"", u"system-pass1"));
    ASSERT_TRUE(WriteFailCount(1));
    EXPECT_EQ(run([&](Probe& p) {
                  p.Click(IDC_SETUP_ENABLE);
                  confirm(p);
              }),
              IDOK);
    EXPECT_EQ(driver.MessageTexts(),
              std::vector<framework::CString>{u"Error enabling the password."});
    EXPECT_EQ(failCount(), 0u);
    EXPECT_TRUE(systemPasswordIs(u"system-pass1"));
}

TEST_F(SetupDlgTest, LockOffWithTemplateDeletesThePasswordAndDeactivates) {
    makeTemplate();
    ASSERT_TRUE(StorePassword(u"", u"owner-pass1", m_identity));
    ASSERT_EQ(ReadPowerOnFlag(), 1);
    EXPECT_EQ(run([&](Probe& p) {
                  EXPECT_EQ(p.Check(IDC_SETUP_ENABLE), 1);
                  p.Click(IDC_SETUP_ENABLE);
                  confirm(p);
              }),
              IDOK);
    EXPECT_FALSE(hasScrivlockValue(scrivlock::schema::PasswordValue.name));
    EXPECT_EQ(ReadPowerOnFlag(), 0);
    EXPECT_FALSE(systemPasswordActive());
    EXPECT_TRUE(systemPasswordIs(u""));
}

TEST_F(SetupDlgTest, LockOffWithoutTemplateKeepsThePassword) {
    ASSERT_TRUE(StorePassword(u"", u"owner-pass1", m_identity));
    EXPECT_EQ(run([&](Probe& p) {
                  p.Click(IDC_SETUP_ENABLE);
                  confirm(p);
              }),
              IDOK);
    EXPECT_EQ(storedPassword(), u"owner-pass1");
    EXPECT_EQ(ReadPowerOnFlag(), 1);
    EXPECT_TRUE(systemPasswordActive());
}

TEST_F(SetupDlgTest, VerifyAndSetPasswordNeedATemplate) {
    for (int button : {IDC_SETUP_VERIFY_SIGN, IDC_SETUP_SET_PASSWORD}) {
        SCOPED_TRACE(button);
        const size_t before = driver.MessageTexts().size();
        run([&](Probe& p) {
            p.Click(IDC_SETUP_ENABLE);
            EXPECT_TRUE(p.Click(button));
            p.End(IDCANCEL);
        });
        const std::vector<framework::CString> texts = driver.MessageTexts();
        ASSERT_EQ(texts.size(), before + 1);
        EXPECT_EQ(texts.back(), kNoTemplate);
    }
    EXPECT_FALSE(opened(IDD_SIGN));
    EXPECT_FALSE(opened(IDD_SET_PASSWORD));
}

TEST_F(SetupDlgTest, SetPasswordWithTheLockOnAsksForASignFirst) {
    makeTemplate();
    ASSERT_TRUE(StorePassword(u"", u"owner-pass1", m_identity));
    std::optional<unsigned> questionType;
    driver.OnMessageBox(u"Change of password requires a successful sign. Continue?",
                        [&](Probe& box) {
                            questionType = box.MessageType();
                            box.Answer(IDNO);
                        });
    run([&](Probe& p) {
        p.Click(IDC_SETUP_SET_PASSWORD);
        p.End(IDCANCEL);
    });
    EXPECT_EQ(questionType, framework::mb::kYesNo | framework::mb::kIconQuestion);
    EXPECT_FALSE(opened(IDD_SIGN));
    EXPECT_FALSE(opened(IDD_SET_PASSWORD));
    EXPECT_EQ(storedPassword(), u"owner-pass1");
}

// The store cannot be read when Set Password is pressed, with the lock on: a flag that cannot
// be read is not "off", so the password is not handed out without the owner's sign.
TEST_F(SetupDlgTest, UnreadablePowerOnFlagStillAsksForASign) {
    makeTemplate();
    ASSERT_TRUE(StorePassword(u"", u"owner-pass1", m_identity));
    bool asked = false;
    driver.OnMessageBox(u"Change of password requires a successful sign. Continue?",
                        [&](Probe& box) {
                            asked = true;
                            box.Answer(IDNO);
                        });
    driver.OnDialog(IDD_SET_PASSWORD, [](Probe& p) { p.End(IDCANCEL); });
    run([&](Probe& p) {
        const std::string store = root_ + "/registry.db";
        for (const char* side : {"-wal", "-shm"})
            unlink((store + side).c_str());
        writeFile(store, std::string(8192, 'x'));
        p.Click(IDC_SETUP_SET_PASSWORD);
        p.End(IDCANCEL);
    });
    EXPECT_TRUE(asked);
    EXPECT_FALSE(opened(IDD_SIGN));
    EXPECT_FALSE(opened(IDD_SET_PASSWORD));
}

TEST_F(SetupDlgTest, SetPasswordWithTheLockOffOpensThePasswordDialogAtOnce) {
    makeTemplate();
    driver.OnDialog(IDD_SET_PASSWORD, [&](Probe& p) {
        p.Type(IDC_SET_PASSWORD_NEW, u"fresh-pass1");
        p.Type(IDC_SET_PASSWORD_CONFIRM, u"fresh-pass1");
        p.Click(IDOK);
    });
    run([&](Probe& p) {
        p.Click(IDC_SETUP_ENABLE);
        p.Click(IDC_SETUP_SET_PASSWORD);
        p.End(IDCANCEL);
    });
    EXPECT_TRUE(driver.MessageTexts().empty());
    // Stored at once, even though the setup dialog was cancelled.
    EXPECT_EQ(storedPassword(), u"fresh-pass1");
    EXPECT_TRUE(systemPasswordActive());
}

TEST_F(SetupDlgTest, CreateSignOverAnExistingTemplateDeclinedChangesNothing) {
    makeTemplate();
    driver.AnswerMessageBox(
        u"Account already exists.  Registration of the owner account "
        u"requires a successful sign. Continue?",
        IDNO);
    run([&](Probe& p) {
        p.Click(IDC_SETUP_ENABLE);
        p.Click(IDC_SETUP_CREATE_SIGN);
        p.End(IDCANCEL);
    });
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_FALSE(opened(IDD_SIGN));
}

TEST_F(SetupDlgTest, CreateSignWithoutTemplateGoesStraightToRegistration) {
    run([&](Probe& p) {
        p.Click(IDC_SETUP_ENABLE);
        p.Click(IDC_SETUP_CREATE_SIGN);
        // The registration was cancelled, so there is still nothing to verify against.
        p.Click(IDC_SETUP_VERIFY_SIGN);
        p.End(IDCANCEL);
    });
    EXPECT_TRUE(opened(IDD_SIGN));
    const std::vector<framework::CString> texts = driver.MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), kNoTemplate);
    for (const auto& t : texts)
        EXPECT_EQ(t.find(u"Account already exists"), std::u16string::npos);
}

}  // namespace

namespace {

// Yes to the question runs the owner gate first (the pad in gate mode, with its "Password"
// button); only when it recognises the owner does the replacement go ahead.
TEST_F(SetupDlgTest, ReplacingSignOrPasswordGoesThroughTheGateFirst) {
    struct Case {
        int button;
        const char16_t* question;
        int replacement;  // the dialog that follows a recognised owner
    } cases[] = {
        {IDC_SETUP_CREATE_SIGN, u"Account already exists.", IDD_SIGN},
        {IDC_SETUP_SET_PASSWORD, u"Change of password requires a successful sign.",
         IDD_SET_PASSWORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TearDown();
        SetUp();
        makeTemplate();
        ASSERT_TRUE(StorePassword(u"", u"owner-pass1", m_identity));
        ASSERT_TRUE(WriteFailCount(1));
        driver.AnswerMessageBox(c.question, framework::IDYES);
        std::vector<int> opened;
        std::vector<bool> gateMode;
        auto record = [&](Probe& p) {
            opened.push_back(p.TemplateId());
            gateMode.push_back(p.TemplateId() == IDD_SIGN && p.IsVisible(IDC_SIGN_PASSWORD));
            p.End(IDOK);
        };
        driver.OnDialog(IDD_SIGN, record, true);
        driver.OnDialog(IDD_SET_PASSWORD, record, true);
        driver.OnDialog(
            IDD_SIGN_TIPS, [](Probe& p) { p.End(IDOK); }, true);
        run([&](Probe& p) {
            p.Click(c.button);
            p.End(IDCANCEL);
        });
        ASSERT_EQ(opened, (std::vector<int>{IDD_SIGN, c.replacement}));
        EXPECT_TRUE(gateMode[0]);
        EXPECT_FALSE(gateMode[1]);
        // The recognised owner's count is cleared by the gate itself.
        EXPECT_EQ(failCount(), 0u);
    }
}

}  // namespace
