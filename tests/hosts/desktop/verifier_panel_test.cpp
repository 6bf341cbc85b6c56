// scrivlock-setup's verifier switch, offscreen: a new desktop device starts with the
// trajectory verifier, a switch to a verifier without a completed enrollment is refused with
// "enroll again", and an unreadable setting checks neither choice.
#include "hosts/desktop/verifier_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>

#include "framework/testing.h"
#include "lock/references_file.h"
#include "lock/settings_store.h"
#include "lock/template_file.h"
#include "lock/verifier_setting.h"
#include "tests/platform/temp_device.h"

namespace {

using scrivlock::VerifierChoice;

class VerifierPanelTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
        framework::testing::EnsureApplication();
        m_owner = scrivlock::GetOwnerName(scrivlock::GetDeviceIdentity());
    }
    void WriteReferences() {
        scrivlock::TrajectoryReferences refs;
        refs.ap = 1.0;
        refs.source = scrivlock::CaptureSource::Touch;
        refs.enrolled.assign(5, std::vector<uint8_t>(16, 1));
        ASSERT_TRUE(scrivlock::WriteReferencesFile(refs, m_owner));
    }
    static QString Status(desktop::VerifierPanel& panel) {
        return panel.findChild<QLabel*>("verifierStatus")->text();
    }
    std::u16string m_owner;
};

TEST_F(VerifierPanelTest, NewDeviceStartsWithTheTrajectoryVerifier) {
    EXPECT_TRUE(desktop::ChooseTrajectoryForNewDevice());
    EXPECT_EQ(scrivlock::ReadVerifierChoice(), VerifierChoice::Trajectory);

    // A choice made stays, and so does a device the owner enrolled on (the handheld's default).
    ASSERT_TRUE(scrivlock::WriteVerifierChoice(VerifierChoice::Designed));
    EXPECT_FALSE(desktop::ChooseTrajectoryForNewDevice());
    EXPECT_EQ(scrivlock::ReadVerifierChoice(), VerifierChoice::Designed);
}

TEST_F(VerifierPanelTest, EnrolledDeviceKeepsTheDesignedDefault) {
    scrivlock::OwnerTemplateRecord record{};
    scrivlock::InitTemplateRecord(record, m_owner);
    ASSERT_TRUE(scrivlock::WriteTemplateFile(record, scrivlock::TemplateFilePath(m_owner)));
    EXPECT_FALSE(desktop::ChooseTrajectoryForNewDevice());
    EXPECT_EQ(scrivlock::ReadVerifierChoice(), VerifierChoice::Designed);
}

TEST_F(VerifierPanelTest, SwitchNeedsACompletedEnrollment) {
    desktop::VerifierPanel panel;
    auto* designed = panel.findChild<QRadioButton*>("verifierDesigned");
    auto* trajectory = panel.findChild<QRadioButton*>("verifierTrajectory");
    ASSERT_TRUE(designed && trajectory);
    EXPECT_TRUE(designed->isChecked());

    trajectory->click();
    EXPECT_TRUE(designed->isChecked());
    EXPECT_FALSE(trajectory->isChecked());
    EXPECT_TRUE(Status(panel).contains("enroll again")) << Status(panel).toStdString();
    EXPECT_EQ(scrivlock::ReadVerifierChoice(), VerifierChoice::Designed);

    WriteReferences();
    trajectory->click();
    EXPECT_TRUE(trajectory->isChecked());
    EXPECT_EQ(scrivlock::ReadVerifierChoice(), VerifierChoice::Trajectory);
    EXPECT_TRUE(Status(panel).contains("Trajectory: enrolled by touch."))
        << Status(panel).toStdString();

    // Back to the engine, which has no template here: refused, the trajectory stays.
    designed->click();
    EXPECT_TRUE(trajectory->isChecked());
    EXPECT_EQ(scrivlock::ReadVerifierChoice(), VerifierChoice::Trajectory);
}

TEST_F(VerifierPanelTest, UnreadableSettingChecksNeitherChoice) {
    platform::RegKey* key = nullptr;
    ASSERT_EQ(
        platform::RegCreateKey(platform::RegRoot::CurrentUser, scrivlock::kScrivlockKey, &key),
        platform::RegStatus::Ok);
    const uint8_t one = 1;
    ASSERT_EQ(
        platform::RegWriteValue(key, scrivlock::kVerifierValue, platform::kRegBinary, &one, 1),
        platform::RegStatus::Ok);
    platform::RegCloseKey(key);
    EXPECT_FALSE(desktop::ChooseTrajectoryForNewDevice());
    desktop::VerifierPanel panel;
    EXPECT_FALSE(panel.findChild<QRadioButton*>("verifierDesigned")->isChecked());
    EXPECT_FALSE(panel.findChild<QRadioButton*>("verifierTrajectory")->isChecked());
    EXPECT_TRUE(Status(panel).contains("Setting unreadable")) << Status(panel).toStdString();
}

}  // namespace
