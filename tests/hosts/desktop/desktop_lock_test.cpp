// The desktop lock's attacks and ways in, end to end on Xvfb (see desktop_lock_fixture.h).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <filesystem>

#include "hosts/desktop/lockout_wait.h"
#include "platform/device_files.h"
#include "tests/hosts/desktop/desktop_account_fixture.h"

using namespace desktoptest;

namespace {
TEST_F(DesktopLockTest, AGenuineSignatureReplayedThroughXtestUnlocks) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    Shot("desktop-01-gate");
    Write("U1S6.TXT");
    Shot("desktop-02-signed");
    Accept();
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    EXPECT_EQ(Count("exit 0 (signature)"), 1u) << Log();
    EXPECT_EQ(StoredFailCount(), 0u);
}

// A fast pen used to fill the pad's 799 samples before the signature was written and be
// refused; the lock takes it at the touch screen's rate.
TEST_F(DesktopLockTest, AGenuineSignatureFromA1000HzPenUnlocks) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    EXPECT_GT(WriteAtRate("U1S6.TXT", 1000), 799u);
    Accept();
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    EXPECT_EQ(Count("exit 0 (signature)"), 1u) << Log();
    EXPECT_EQ(StoredFailCount(), 0u);
}

TEST_F(DesktopLockTest, AForgeryKeepsTheSessionLocked) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1, true, "desktop-03-mismatch"));
    EXPECT_TRUE(locker_.Running());
}

// A blank Accept says so and costs nothing; the pad stays up and the next signature counts.
TEST_F(DesktopLockTest, ABlankAcceptKeepsTheSessionLockedAndCostsNothing) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("", 0));
    ASSERT_NO_FATAL_FAILURE(FailWith("", 0));
    EXPECT_TRUE(locker_.Running());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    EXPECT_TRUE(locker_.Running());
}

TEST_F(DesktopLockTest, AKilledModuleKeepsTheSessionLockedAndCostsNoAttempt) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S23.TXT", 1));
    // A genuine signature on the pad, and the module dies before Accept.
    Write("U1S7.TXT");
    ASSERT_NO_FATAL_FAILURE(KillModule());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(locker_.Running()) << Log();
    EXPECT_EQ(StoredFailCount(), 1u);
    // The next motion brings a new module with the same count.
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S24.TXT", 2));
    EXPECT_TRUE(locker_.Running());
}

struct ActionCase {
    const char* name;
    int button;
    uint32_t countAfterAction;
};

class DesktopLockActionTest : public DesktopLockTest,
                              public ::testing::WithParamInterface<ActionCase> {};

// The power-down choices blank the lock until the next input (the module leaves); the count
// is what the action made it, and a new module goes on from there.
TEST_P(DesktopLockActionTest, ThreeFailuresPowerDownAndTheCountSurvivesTheModulesRestart) {
    const ActionCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(c.button));
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S23.TXT", 2));
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S24.TXT", c.countAfterAction, false));
    ASSERT_TRUE(WaitForLog("exit 3 (powered down)")) << Log();
    EXPECT_TRUE(locker_.Running());
    EXPECT_EQ(StoredFailCount(), c.countAfterAction);

    ASSERT_NO_FATAL_FAILURE(Wake());
    if (c.countAfterAction == 2) {
        // One attempt, and the action again.
        ASSERT_NO_FATAL_FAILURE(FailWith("U1S25.TXT", 2, false));
        ASSERT_TRUE(WaitForLog("exit 3 (powered down)", 2)) << Log();
    } else {
        ASSERT_NO_FATAL_FAILURE(FailWith("U1S25.TXT", c.countAfterAction + 1));
    }
    EXPECT_TRUE(locker_.Running());
}

INSTANTIATE_TEST_SUITE_P(
    Actions, DesktopLockActionTest,
    ::testing::Values(ActionCase{"Decrement", scrivlock::IDC_SETUP_DECREMENT_ACTION, 2},
                      ActionCase{"Reset", scrivlock::IDC_SETUP_RESET_ACTION, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopLockTest, ThreeFailuresWithHardResetEraseTheDeviceAndEndTheSession) {
    // A file beside the device root that the erase must leave alone.
    const std::string neighbour = base_ + "/neighbour.txt";
    writeFile(neighbour, "kept");
    const std::string ended = base_ + "/session-ended";
    const std::string script = base_ + "/end-session";
    writeFile(script, "#!/bin/sh\necho \"$@\" > '" + ended + "'\n");
    chmod(script.c_str(), 0700);
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_HARD_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock(true, {{"SCRIVLOCK_TEST_END_SESSION", script}}));
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S23.TXT", 2));
    const size_t boxes = Count(kMessageBoxUp);
    Write("U1S24.TXT");
    Accept();
    ASSERT_TRUE(WaitForLog(kMessageBoxUp, boxes + 1)) << Log();
    x_.Key("Return");
    ASSERT_TRUE(WaitForLog("exit 5 (hard reset)")) << Log();
    EXPECT_TRUE(locker_.Running());
    EXPECT_EQ(access(ended.c_str(), F_OK), 0);
    EXPECT_NE(access(file("Windows/Scrivlock.cpl").c_str(), F_OK), 0);
    EXPECT_NE(access(file("syspassword").c_str(), F_OK), 0);
    EXPECT_EQ(readFile(neighbour), "kept");
    // An erased device has no gate; the account password is still there.
    ASSERT_TRUE(WaitUntil(
        [&] {
            x_.MoveTo(20, 20);
            x_.MoveTo(30, 30);
            return Count("Only the account password unlocks") > 0;
        },
        kWait))
        << Log();
    EXPECT_TRUE(locker_.Running());
}

// A write transaction of this process on the device's store: the gate can read it, but no
// attempt can be counted until it ends.
class StoreWriteLock {
  public:
    explicit StoreWriteLock(const std::string& store) {
        if (sqlite3_open(store.c_str(), &m_db) == SQLITE_OK)
            m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreWriteLock() { Release(); }
    bool Held() const { return m_held; }
    void Release() {
        if (!m_db) return;
        if (m_held) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
        m_held = false;
    }

  private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

// Two failures stand, and the action is the hard reset: had the attempt been judged, this
// forgery would erase the device. It is neither counted nor judged; the gate says so and
// powers down, the lock blanks, and once the store is free the owner signs in.
TEST_F(DesktopLockTest, AnAttemptThatCannotBeRecordedPowersDownWithoutAVerdict) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_HARD_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S23.TXT", 2));
    StoreWriteLock busy(platform::DeviceFile(root_, platform::kRegistryStoreName));
    ASSERT_TRUE(busy.Held());
    const size_t boxes = Count(kMessageBoxUp);
    Write("U1S24.TXT");
    Accept();
    ASSERT_TRUE(WaitForLog(kMessageBoxUp, boxes + 1)) << Log();
    x_.Key("Return");
    ASSERT_TRUE(WaitForLog("exit 3 (powered down)")) << Log();
    busy.Release();
    EXPECT_TRUE(locker_.Running()) << Log();
    EXPECT_EQ(Count("exit 5"), 0u) << Log();
    EXPECT_EQ(StoredFailCount(), 2u);
    EXPECT_EQ(access(file("Windows/Scrivlock.cpl").c_str(), F_OK), 0);
    // Nothing was judged, so no lockout's wait either.
    EXPECT_NE(access(file(desktop::kLockoutWaitName).c_str(), F_OK), 0);

    ASSERT_NO_FATAL_FAILURE(Wake());
    Write("U1S6.TXT");
    Accept();
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    EXPECT_EQ(StoredFailCount(), 0u);
}

struct BrokenPasswordCase {
    const char* name;
    bool remove;  // else its content is damaged
    const char* note;
};

class DesktopBrokenPasswordTest : public DesktopLockTest,
                                  public ::testing::WithParamInterface<BrokenPasswordCase> {};

// A system password that cannot be checked keeps the session locked behind the gate, as on
// the handheld; the owner's signature unlocks and restores it from the gate's text.
TEST_P(DesktopBrokenPasswordTest, KeepsTheGateAndTheOwnersSignatureRestoresIt) {
    const BrokenPasswordCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    const std::string stored = file(platform::kSystemPasswordName);
    if (c.remove)
        ASSERT_EQ(unlink(stored.c_str()), 0);
    else
        writeFile(stored, "scrivlock-syspassword 1\nactive 1\nhash $argon2id$cut");
    ASSERT_NE(handheld::PowerOnPasswordState(), handheld::PasswordState::Active);
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    EXPECT_EQ(Count(c.note), 1u) << Log();
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    EXPECT_TRUE(locker_.Running());
    Write("U1S6.TXT");
    Accept();
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    EXPECT_EQ(Count("exit 0 (signature; the system password was restored)"), 1u) << Log();
    EXPECT_EQ(handheld::PowerOnPasswordState(), handheld::PasswordState::Active);
    EXPECT_TRUE(handheld::CheckSystemPassword(kPassword));
}

INSTANTIATE_TEST_SUITE_P(
    States, DesktopBrokenPasswordTest,
    ::testing::Values(BrokenPasswordCase{"Damaged", false, "The system password is damaged."},
                      BrokenPasswordCase{"Missing", true, "The system password is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopAccountTest, TheAccountPasswordUnlocksThroughPamAndResetsNothing) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock(true, PamEnvironment()));
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    ASSERT_NO_FATAL_FAILURE(TapAccountButton());
    x_.Type("wrong2026pass");
    Shot("desktop-04-account");
    x_.Key("Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(locker_.Running()) << Log();
    x_.Type(kAccountPassword);
    x_.Key("Return");
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    EXPECT_EQ(Count("exit 0 (account)"), 1u) << Log();
    EXPECT_EQ(StoredFailCount(), 1u);
    // The system log has each, and never the passwords.
    EXPECT_EQ(Count("system log: account password refused; fail count unchanged"), 1u) << Log();
    EXPECT_EQ(Count("system log: account password accepted; fail count unchanged"), 1u) << Log();
    EXPECT_EQ(Count("wrong2026pass"), 0u);
}

TEST_F(DesktopLockTest, TheFallbackPasswordAtTheGateUnlocksAndTheModuleSaysSo) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    const size_t dialogs = Count(kPadUp);
    Tap(kPasswordRect);
    ASSERT_TRUE(WaitForLog(kPadUp, dialogs + 1)) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    x_.Type(framework::ToUtf8(kPassword));
    x_.Key("Return");
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    EXPECT_EQ(Count("exit 0 (fallback password)"), 1u) << Log();
    EXPECT_EQ(Count("exit 0 (signature)"), 0u) << Log();
    EXPECT_EQ(Count("system log: signature did not match; fail count 1 of 3"), 1u) << Log();
    EXPECT_EQ(Count("system log: fallback password accepted; fail count 0"), 1u) << Log();
    EXPECT_EQ(Count(framework::ToUtf8(kPassword)), 0u);
}

TEST_F(DesktopLockTest, TheShippedModulePrintsNoDebugLines) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock(false, {{"SCRIVLOCK_VERBOSE", ""}}));
    int polls = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (polls++ % 10 == 0) x_.MoveTo(5 + (polls / 10) % 2 * 3, 5);
            return !ModulePids(locker_.Pid()).empty();
        },
        kWait));
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_FALSE(ModulePids(locker_.Pid()).empty());
    for (const char* line : {"button at", "painted at", "active ", "grabbed", "lock window"})
        EXPECT_EQ(Count(line), 0u) << line << "\n" << Log();
}

TEST_F(DesktopLockTest, AMissingDeviceIsNeverCreatedByTheLock) {
    const std::string typo = base_ + "/devcie";
    ASSERT_NO_FATAL_FAILURE(Lock(true, {{"SCRIVLOCK_DEVICE", typo}}));
    x_.MoveTo(5, 5);
    x_.MoveTo(8, 8);
    ASSERT_TRUE(
        WaitForLog("Scrivlock is not set up on this desktop. Only the account password "
                   "unlocks."))
        << Log();
    EXPECT_TRUE(locker_.Running());
    EXPECT_FALSE(std::filesystem::exists(typo));
}

TEST_F(DesktopAccountTest, AnUnusableDeviceStillOffersTheAccountPassword) {
    // Nothing installed: no gate at all.
    ASSERT_NO_FATAL_FAILURE(Lock(true, PamEnvironment()));
    x_.MoveTo(5, 5);
    x_.MoveTo(8, 8);
    ASSERT_TRUE(WaitForLog("Only the account password unlocks")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x_.Type(kAccountPassword);
    x_.Key("Return");
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
}

TEST_F(DesktopLockTest, WithoutTestInputAGenuineReplayCannotUnlock) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock(false));
    ASSERT_NO_FATAL_FAILURE(Wake());
    EXPECT_EQ(Count("1 test devices refused"), 1u) << Log();
    ASSERT_NO_FATAL_FAILURE(ReplayReachesNothing());
}

}  // namespace
