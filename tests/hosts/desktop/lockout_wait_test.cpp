// The lockout's wait on its own, on a clock of the test's: the schedule, and the attacks on
// it (a restart of the module, a clock that goes back, a reboot, a damaged record).
#include "hosts/desktop/lockout_wait.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/platform/temp_device.h"

namespace {

using desktop::BootTime;
using desktop::LockoutWait;

constexpr uint64_t kMinute = 60000;

class LockoutWaitTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    }
    std::string Record() const { return file(desktop::kLockoutWaitName); }
    LockoutWait Wait() {
        return LockoutWait(Record(), [this] { return now_; });
    }
    BootTime now_{"3f1c2b9e-0d4a-4a1e-9c55-2c8e6f1a7b10", 86400000};  // a day after boot
};

TEST_F(LockoutWaitTest, EachLockoutWaitsLongerUpToAnHour) {
    struct Case {
        uint32_t lockouts;
        uint64_t minutes;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 5}, Case{3, 15}, Case{4, 60}, Case{5, 60},
                         Case{1000, 60}})
        EXPECT_EQ(LockoutWait::WaitAfter(c.lockouts, kMinute), c.minutes * kMinute) << c.lockouts;

    LockoutWait wait = Wait();
    EXPECT_EQ(wait.RemainingMs(), 0u);
    for (uint64_t minutes : {1, 5, 15, 60, 60}) {
        ASSERT_TRUE(wait.RecordLockout());
        EXPECT_EQ(wait.RemainingMs(), minutes * kMinute);
        now_.ms += minutes * kMinute;
        EXPECT_EQ(wait.RemainingMs(), 0u);
    }
    struct stat st {};
    ASSERT_EQ(stat(Record().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LockoutWaitTest, AModuleRestartKeepsTheWait) {
    ASSERT_TRUE(Wait().RecordLockout());
    ASSERT_TRUE(Wait().RecordLockout());
    now_.ms += 2 * kMinute;
    // Every module reads the record anew.
    EXPECT_EQ(Wait().RemainingMs(), 3 * kMinute);
    EXPECT_EQ(Wait().RemainingMs(), 3 * kMinute);
}

// The boot clock cannot be set, but a process in a time namespace of its own sees it moved;
// a clock behind the record's start says nothing about the time passed: the whole wait again.
TEST_F(LockoutWaitTest, AClockSetBackKeepsTheWait) {
    ASSERT_TRUE(Wait().RecordLockout());
    ASSERT_TRUE(Wait().RecordLockout());
    now_.ms += 4 * kMinute;
    EXPECT_EQ(Wait().RemainingMs(), 1 * kMinute);
    now_.ms -= 3 * 3600 * 1000;
    EXPECT_EQ(Wait().RemainingMs(), 5 * kMinute);
    // From there on it counts down as usual.
    now_.ms += 2 * kMinute;
    EXPECT_EQ(Wait().RemainingMs(), 3 * kMinute);
}

// After a reboot the boot clock starts near 0 and tells nothing of the time before: the wait
// starts again whole in the new boot, never shorter, and counts down there.
TEST_F(LockoutWaitTest, ARebootNeverShortensTheWaitToNothing) {
    ASSERT_TRUE(Wait().RecordLockout());
    now_.ms += 30000;
    now_ = {"b7d6e5f4-1111-4222-8333-944455556666", 12000};
    EXPECT_EQ(Wait().RemainingMs(), kMinute);
    now_.ms += 45000;
    EXPECT_EQ(Wait().RemainingMs(), 15000u);
    // A boot id that cannot be read: the whole wait each time, never none.
    now_.bootId.clear();
    EXPECT_EQ(Wait().RemainingMs(), kMinute);
}

TEST_F(LockoutWaitTest, ADamagedRecordIsTheLongestWait) {
    for (const char* text : {"", "scrivlock-lockout-wait 1\nlockouts x\n",
                             "scrivlock-lockout-wait 1\nlockouts 1\nboot $(rm)\nsince 1\n",
                             "scrivlock-lockout-wait 1\nlockouts 1\nboot ab\nsince 1\narmed 2\n",
                             "something else\n"}) {
        writeFile(Record(), text);
        LockoutWait wait = Wait();
        EXPECT_EQ(wait.RemainingMs(), 60 * kMinute) << text;
        EXPECT_FALSE(wait.Problem().empty());
        // Kept as a record of its own: it runs out once, and is not started again.
        now_.ms += 60 * kMinute;
        EXPECT_EQ(Wait().RemainingMs(), 0u) << text;
    }
}

// The module is killed (or cannot write) between the gate's action and the lockout's record:
// the wait armed before the last attempt was taken comes all the same, from the next look.
TEST_F(LockoutWaitTest, AnArmedWaitLeftUnsettledIsALockout) {
    ASSERT_TRUE(Wait().Arm());
    now_.ms += 10 * kMinute;
    EXPECT_EQ(Wait().RemainingMs(), kMinute);
    now_.ms += 30000;
    EXPECT_EQ(Wait().RemainingMs(), 30000u);
    // Taken once: it counts as one lockout, and the next one escalates from there.
    now_.ms += 30000;
    EXPECT_EQ(Wait().RemainingMs(), 0u);
    LockoutWait next = Wait();
    ASSERT_TRUE(next.Arm());
    ASSERT_TRUE(next.RecordLockout());
    EXPECT_FALSE(next.Armed());
    EXPECT_EQ(Wait().RemainingMs(), 5 * kMinute);
}

// A module that armed the wait and leaves without a lockout takes it back: no wait, and the
// record as it was before.
TEST_F(LockoutWaitTest, AnArmedWaitTakenBackCostsNothing) {
    LockoutWait fresh = Wait();
    ASSERT_TRUE(fresh.Arm());
    EXPECT_TRUE(fresh.Armed());
    ASSERT_TRUE(fresh.Disarm());
    EXPECT_NE(access(Record().c_str(), F_OK), 0);
    EXPECT_EQ(Wait().RemainingMs(), 0u);

    ASSERT_TRUE(Wait().RecordLockout());
    now_.ms += kMinute;
    const std::string before = readFile(Record());
    LockoutWait again = Wait();
    ASSERT_EQ(again.RemainingMs(), 0u);
    ASSERT_TRUE(again.Arm());
    ASSERT_TRUE(again.Disarm());
    EXPECT_EQ(readFile(Record()), before);
    EXPECT_EQ(Wait().RemainingMs(), 0u);
}

// Where the record cannot be written, the wait cannot be armed: the gate takes no attempt.
TEST_F(LockoutWaitTest, AWaitThatCannotBeWrittenCannotBeArmed) {
    LockoutWait nowhere(file("missing/") + desktop::kLockoutWaitName, [this] { return now_; });
    std::string error;
    EXPECT_EQ(nowhere.RemainingMs(), 0u);
    EXPECT_FALSE(nowhere.Arm(&error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(nowhere.Armed());
}

TEST_F(LockoutWaitTest, TheOwnersWayInClearsTheWaitAndItsEscalation) {
    LockoutWait wait = Wait();
    ASSERT_TRUE(wait.RecordLockout());
    ASSERT_TRUE(wait.RecordLockout());
    ASSERT_TRUE(wait.RecordLockout());
    ASSERT_TRUE(wait.Clear());
    EXPECT_EQ(wait.RemainingMs(), 0u);
    ASSERT_TRUE(wait.RecordLockout());
    EXPECT_EQ(wait.RemainingMs(), kMinute);
}

}  // namespace
