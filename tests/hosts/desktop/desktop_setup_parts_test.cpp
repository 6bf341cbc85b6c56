// scrivlock-setup's own parts beside the applet's dialog, offscreen: the summary it ends with
// reads what the device holds, the idle lock's autostart entry follows the tick, the SEC
// chooser writes the factor the gate reads.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <cstdlib>
#include <filesystem>

#include "applet/resources/scrivlock_ids.h"
#include "applet/resources/scrivlock_resources.h"
#include "framework/resources.h"
#include "framework/testing.h"
#include "hosts/desktop/autostart_entry.h"
#include "hosts/desktop/desktop_wording.h"
#include "hosts/desktop/sec_chooser.h"
#include "hosts/desktop/setup_summary.h"
#include "hosts/desktop/setup_summary_dialog.h"
#include "lock/param_file.h"
#include "lock/password.h"
#include "lock/references_file.h"
#include "lock/sec_setting.h"
#include "lock/settings_store.h"
#include "lock/template_file.h"
#include "lock/verifier_setting.h"
#include "tests/platform/temp_device.h"

namespace {

class DesktopSetupPartsTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        framework::testing::EnsureApplication();
        ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
        setenv("XDG_CONFIG_HOME", (base_ + "/config").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        TempDevice::TearDown();
    }
    std::string Entry() const { return base_ + "/config/autostart/scrivlock-lock.desktop"; }
};

TEST_F(DesktopSetupPartsTest, TheIdleLockEntryFollowsTheTick) {
    const std::string lock = "/opt/my tools/bin/scrivlock-lock";
    {
        desktop::SetupSummaryDialog dialog(lock);
        EXPECT_FALSE(dialog.IdleLock()->isChecked());
        dialog.IdleLock()->setChecked(true);
        EXPECT_NE(dialog.Apply().find(Entry()), std::string::npos);
    }
    const std::string text = readFile(Entry());
    EXPECT_NE(text.find("\nExec=xss-lock --transfer-sleep-lock -- \"/opt/my tools/bin/"
                        "scrivlock-lock\"\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.rfind("[Desktop Entry]\nType=Application\n", 0), 0u) << text;
    {
        // The next setup shows it ticked; unticked, the entry goes.
        desktop::SetupSummaryDialog dialog(lock);
        EXPECT_TRUE(dialog.IdleLock()->isChecked());
        dialog.IdleLock()->setChecked(false);
        dialog.Apply();
    }
    EXPECT_FALSE(std::filesystem::exists(Entry()));
}

TEST_F(DesktopSetupPartsTest, TheEntryLivesInTheConfigFolderOfTheSession) {
    const struct {
        const char* config;  // null: unset
        std::string path;
    } cases[] = {
        {"/somewhere/config", "/somewhere/config/autostart/scrivlock-lock.desktop"},
        {"relative/config", "/home/owner/.config/autostart/scrivlock-lock.desktop"},
        {nullptr, "/home/owner/.config/autostart/scrivlock-lock.desktop"},
    };
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/owner", 1);
    for (const auto& c : cases) {
        if (c.config)
            setenv("XDG_CONFIG_HOME", c.config, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(desktop::AutostartEntryPath(), c.path);
    }
    setenv("HOME", home.c_str(), 1);
}

TEST_F(DesktopSetupPartsTest, ThePlainCommandStaysUnquotedAndReservedCharactersAreEscaped) {
    EXPECT_NE(desktop::AutostartEntryText("/usr/bin/scrivlock-lock")
                  .find("Exec=xss-lock --transfer-sleep-lock -- /usr/bin/scrivlock-lock\n"),
              std::string::npos);
    EXPECT_NE(desktop::AutostartEntryText("/a$b/c\"d%e")
                  .find("Exec=xss-lock --transfer-sleep-lock -- \"/a\\\\$b/c\\\\\"d%%e\"\n"),
              std::string::npos)
        << desktop::AutostartEntryText("/a$b/c\"d%e");
}

TEST_F(DesktopSetupPartsTest, TheSummaryReadsWhatTheDeviceHolds) {
    EXPECT_EQ(
        desktop::SetupSummaryLines(),
        (std::vector<std::string>{"Scrivlock: off (the lock opens with the account password only)",
                                  "Secret sign: not enrolled", "Fallback password: none",
                                  "After three mismatches: Decrement Fail Count and power down",
                                  "Security factor: SEC 5", "Verifier: the designed engine"}));

    const std::u16string identity = scrivlock::GetDeviceIdentity();
    const std::u16string owner = scrivlock::GetOwnerName(identity);
    scrivlock::OwnerTemplateRecord record{};
    scrivlock::InitTemplateRecord(record, owner);
    record.image[scrivlock::kSignatureCountOffset] = 3;
    ASSERT_TRUE(scrivlock::WriteTemplateFile(record, scrivlock::TemplateFilePath(owner)));
    ASSERT_TRUE(scrivlock::WritePasswordValue(scrivlock::EncodePassword(u"Quill2026x", identity)));
    ASSERT_TRUE(scrivlock::WriteAllowPassword(0));
    ASSERT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionReset));
    ASSERT_TRUE(scrivlock::WriteSecFactor(7));
    const std::vector<std::string> lines = desktop::SetupSummaryLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "Secret sign: enrolled");
    EXPECT_EQ(lines[2], "Fallback password: set; only the sign opens the lock");
    EXPECT_EQ(lines[3], "After three mismatches: Reset Fail Count and power down");
    EXPECT_EQ(lines[4], "Security factor: SEC 7");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("Quill"), std::string::npos) << line;
}

// A store that cannot be read is not "none": the summary says what the lock does with it.
TEST_F(DesktopSetupPartsTest, TheSummarySaysSoWhenThePasswordCannotBeRead) {
    ASSERT_TRUE(scrivlock::WritePasswordValue(u"0123456789abcdef"));
    const std::string store = file("registry.db");
    for (const char* side : {"-wal", "-shm"})
        unlink((store + side).c_str());
    writeFile(store, std::string(8192, 'x'));
    const std::vector<std::string> lines = desktop::SetupSummaryLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "Fallback password: cannot be read (a typed password opens nothing)");
    EXPECT_EQ(lines[3], "After three mismatches: Decrement Fail Count and power down");
}

// The summary's verifier line says what the lock will do: a trajectory verifier without its
// references, or a setting that cannot be read, refuses every sign.
TEST_F(DesktopSetupPartsTest, TheSummaryNamesTheVerifierAndWhetherItCanJudge) {
    const std::u16string owner = scrivlock::GetOwnerName(scrivlock::GetDeviceIdentity());
    ASSERT_TRUE(scrivlock::WriteVerifierChoice(scrivlock::VerifierChoice::Trajectory));
    EXPECT_EQ(desktop::SetupSummaryLines().back(),
              "Verifier: the trajectory verifier, not enrolled: enroll again (every sign is "
              "refused until then)");
    scrivlock::TrajectoryReferences refs;
    refs.ap = 1.0;
    refs.enrolled.assign(4, std::vector<uint8_t>(8, 1));
    ASSERT_TRUE(scrivlock::WriteReferencesFile(refs, owner));
    EXPECT_EQ(desktop::SetupSummaryLines().back(), "Verifier: the trajectory verifier");
    platform::RegKey* key = nullptr;
    ASSERT_EQ(
        platform::RegCreateKey(platform::RegRoot::CurrentUser, scrivlock::kScrivlockKey, &key),
        platform::RegStatus::Ok);
    ASSERT_EQ(platform::RegWriteValue(key, scrivlock::kVerifierValue, platform::kRegString,
                                      u"trajectory", 20),
              platform::RegStatus::Ok);
    platform::RegCloseKey(key);
    EXPECT_EQ(desktop::SetupSummaryLines().back(),
              "Verifier: the setting cannot be read (every sign is refused until it is chosen)");
}

TEST_F(DesktopSetupPartsTest, TheSecChooserWritesTheFactorTheGateReads) {
    desktop::SecChooser chooser;
    EXPECT_EQ(chooser.Box()->value(), 5);
    chooser.Box()->setValue(8);
    EXPECT_EQ(scrivlock::ReadSecFactor(), 8);
    EXPECT_EQ(readFile(file("Windows/param.txt")), "SEC 8\r\n");
    EXPECT_EQ(chooser.findChild<QLabel*>("secStatus")->text(), "SEC 8 is set.");

    // A factor set by hand outside 1 to 10 is said, and left alone until one is chosen.
    writeFile(file("Windows/param.txt"), "SEC 12\r\n");
    desktop::SecChooser again;
    EXPECT_EQ(again.Box()->value(), 10);
    EXPECT_EQ(again.findChild<QLabel*>("secStatus")->text(), "The parameter file sets SEC 12.");
    EXPECT_EQ(readFile(file("Windows/param.txt")), "SEC 12\r\n");
}

TEST(DesktopWordingTest, TheSetPasswordDialogsFirstLineSpeaksOfTheDesktop) {
    // The applet's own text, as its template holds it; the handheld shows it so.
    const framework::ResourceScope applet(&scrivlock::Resources());
    const framework::DialogTemplate* dialog =
        framework::FindDialogTemplate(scrivlock::IDD_SET_PASSWORD);
    ASSERT_NE(dialog, nullptr);
    const std::u16string_view handheld = dialog->controls.front().text;
    ASSERT_NE(handheld.find(u"ActiveSync"), std::u16string_view::npos);
    EXPECT_EQ(framework::HostWording(handheld), handheld);
    desktop::UseDesktopWording();
    const std::u16string desktopText(framework::HostWording(handheld));
    framework::SetHostWording({});
    EXPECT_NE(desktopText, handheld);
    for (const char16_t* word : {u"Pocket PC", u"ActiveSync"})
        EXPECT_EQ(desktopText.find(word), std::u16string::npos);
    EXPECT_NE(desktopText.find(u"desktop"), std::u16string::npos);
}

}  // namespace
