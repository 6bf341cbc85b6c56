// The desktop lock with the trajectory verifier judging, end to end on Xvfb: the owner enrolls
// through the applet's own setup dialog (which writes the references beside the template),
// the setting names the trajectory verifier, and the pen at the lock is judged by it.
#include "lock/settings_schema.h"
#include "platform/registry.h"
#include "tests/hosts/desktop/desktop_lock_fixture.h"

using namespace desktoptest;

namespace {

class DesktopTrajectoryTest : public DesktopLockTest {
  protected:
    void ChooseTrajectory() {
        platform::RegKey* key = nullptr;
        ASSERT_EQ(platform::RegCreateKey(platform::RegRoot::CurrentUser,
                                         scrivlock::schema::kScrivlockKey, &key),
                  platform::RegStatus::Ok);
        const uint8_t one[4] = {1, 0, 0, 0};
        ASSERT_EQ(platform::RegWriteValue(key, scrivlock::schema::Verifier.name,
                                          platform::kRegDword, one, 4),
                  platform::RegStatus::Ok);
        platform::RegCloseKey(key);
    }
};

TEST_F(DesktopTrajectoryTest, TheOwnersPenOpensAndAForgeryDoesNot) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_EQ(access(file("Windows").c_str(), F_OK), 0);
    ChooseTrajectory();
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    Write("U1S6.TXT");
    Accept();
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    EXPECT_EQ(Count("exit 0 (signature)"), 1u) << Log();
    EXPECT_EQ(StoredFailCount(), 0u);
}

// The references file gone from the device: the owner's own pen is a counted failure, never
// the engine's verdict instead.
TEST_F(DesktopTrajectoryTest, MissingReferencesKeepTheSessionLockedAndCount) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ChooseTrajectory();
    bool removed = false;
    for (const auto& entry : std::filesystem::directory_iterator(file("Windows")))
        if (entry.path().extension() == ".ref") removed = std::filesystem::remove(entry.path());
    ASSERT_TRUE(removed);
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S6.TXT", 1));
    EXPECT_TRUE(locker_.Running());
}

}  // namespace
