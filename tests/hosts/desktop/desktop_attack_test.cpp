// The desktop lock attacked with the laptop in hand and by fault injection, end to end on Xvfb
// (see desktop_lock_fixture.h).
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "hosts/desktop/lockout_wait.h"
#include "hosts/desktop/pen_guard.h"
#include "tests/hosts/desktop/desktop_account_fixture.h"

using namespace desktoptest;

namespace {

// A client makes a second master pointer, which xsecurelock has not grabbed, and sends a
// genuine signature through its XTEST device: the pad must not hear of it.
TEST_F(DesktopLockTest, ASecondMasterPointerCannotSignForTheOwner) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock(false));
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_TRUE(x_.AddMasterPointer("Second"));
    ASSERT_TRUE(x_.UseMasterPointer("Second"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_NO_FATAL_FAILURE(ReplayReachesNothing());
}

// A program of the session fakes input through XTEST for the server's own mouse, which the
// shipped module grabbed: the events carry that device's id, so only the server's record of
// the XTEST requests tells them from the hand's. The owner's genuine signature, replayed so,
// is refused unjudged and costs no attempt.
TEST_F(DesktopLockTest, AReplayAsTheRealPointersOwnEventsStaysLockedAndCostsNothing) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock(false));
    ASSERT_TRUE(x_.AimAtDevice("Xvfb mouse"));
    ASSERT_NO_FATAL_FAILURE(Wake());
    EXPECT_EQ(Count("0 test devices refused"), 0u) << Log();
    ASSERT_NO_FATAL_FAILURE(ReplayReachesNothing());
    EXPECT_GE(Count(desktop::kForeignInputNote), 1u) << Log();
}

// A server without RECORD: nothing can tell faked input from the pen's. Xvfb drops XTEST
// with RECORD, so the test build's module is told to act as there (the detection itself is
// ForeignInputWatchTest's).
using DesktopUnwatchedTest = DesktopAccountTest;

// Where the server cannot be watched, the pen never reaches the gate, even the test build's
// hand, and the screen says why; the account password still unlocks.
TEST_F(DesktopUnwatchedTest, WithoutRecordThePenIsRefusedAndTheAccountPasswordStillUnlocks) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    std::map<std::string, std::string> env = PamEnvironment();
    env["SCRIVLOCK_TEST_NO_RECORD"] = "1";
    ASSERT_NO_FATAL_FAILURE(Lock(true, env));
    ASSERT_NO_FATAL_FAILURE(Wake());
    EXPECT_EQ(Count("The pen is refused: the X server has no RECORD extension"), 1u) << Log();
    Shot("desktop-06-unwatched");
    ASSERT_NO_FATAL_FAILURE(ReplayReachesNothing());
    ASSERT_NO_FATAL_FAILURE(TapAccountButton());
    x_.Type(kAccountPassword);
    x_.Key("Return");
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    EXPECT_EQ(Count("exit 0 (account)"), 1u) << Log();
}

// The lockout's wait at the lock: `minuteMs` is the schedule's minute in this test.
class DesktopLockoutTest : public DesktopAccountTest {
  protected:
    void LockOut(uint64_t minuteMs) {
        ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
        std::map<std::string, std::string> env = PamEnvironment();
        env["SCRIVLOCK_TEST_LOCKOUT_MINUTE_MS"] = std::to_string(minuteMs);
        ASSERT_NO_FATAL_FAILURE(Lock(true, env));
        ASSERT_NO_FATAL_FAILURE(Wake());
        ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
        ASSERT_NO_FATAL_FAILURE(FailWith("U1S23.TXT", 2));
        ASSERT_NO_FATAL_FAILURE(FailWith("U1S24.TXT", 0, false));
        ASSERT_TRUE(WaitForLog("exit 3 (powered down)")) << Log();
        lockedOutAt_ = std::chrono::steady_clock::now();
    }
    // Moves until a module shows the wait for the n-th time; its countdown in seconds.
    int WakeToTheWait(size_t n) {
        if (!WakeTo("next attempt in ", n)) return -1;
        const std::string log = Log();
        size_t at = 0;
        for (size_t i = 0; i < n; ++i)
            at = log.find("next attempt in ", at) + 1;
        int minutes = 0, seconds = 0;
        if (std::sscanf(log.c_str() + at - 1, "next attempt in %d:%d", &minutes, &seconds) != 2)
            return -1;
        return minutes * 60 + seconds;
    }
    // A record of an earlier lockout whose wait is long over.
    void EarlierLockout() {
        desktop::LockoutWait earlier(Record(), [] {
            desktop::BootTime then = desktop::SystemBootTime();
            then.ms = 0;
            return then;
        });
        ASSERT_TRUE(earlier.RecordLockout());
    }
    // The record as a read-only file that even root cannot replace (as a full disk or a file
    // the user cannot write does to the module).
    bool Unwritable(bool on) {
        const int fd = open(Record().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }
    void TearDown() override {
        Unwritable(false);
        DesktopAccountTest::TearDown();
    }
    std::string Record() const { return file(desktop::kLockoutWaitName); }
    // Moves until the modules said `text` n times.
    bool WakeTo(const std::string& text, size_t n = 1) {
        int polls = 0;
        return WaitUntil(
            [&] {
                if (polls++ % 10 == 0) x_.MoveTo(5 + (polls / 10) % 2 * 3, 5);
                return Count(text) >= n;
            },
            kWait);
    }
    void UnlockWithTheAccountPassword(bool tap = true) {
        if (tap) ASSERT_NO_FATAL_FAILURE(TapAccountButton());
        x_.Type(kAccountPassword);
        x_.Key("Return");
        EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
        EXPECT_EQ(Count("exit 0 (account)"), 1u) << Log();
    }
    std::chrono::steady_clock::time_point lockedOutAt_;
};

// The lockout's record could not be written (a full disk, a read-only file, EIO): the module
// used to say so and leave, and the next one found only the earlier lockout, whose wait was
// over, and took three fresh attempts at once. Now the wait is armed before the last attempt
// of a round is offered; where it cannot be, that attempt is never taken, and the account
// password still unlocks.
TEST_F(DesktopLockoutTest, AnUnwritableWaitRecordGrantsNoFreshAttempts) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(EarlierLockout());
    if (!Unwritable(true))
        GTEST_SKIP() << "the immutable flag cannot be set here (it needs root and a file "
                        "system that keeps it)";
    ASSERT_NO_FATAL_FAILURE(Lock(true, PamEnvironment()));
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S23.TXT", 2, false));
    ASSERT_TRUE(WaitForLog("exit 1 (the lockout's wait cannot be armed)")) << Log();
    const size_t pads = Count("pad painted");
    const size_t boxes = Count(kMessageBoxUp);
    ASSERT_TRUE(WakeTo("The wait after a lockout cannot be recorded")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Write("U1S24.TXT");
    Accept();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(Count("pad painted"), pads) << Log();
    EXPECT_EQ(Count(kMessageBoxUp), boxes) << Log();
    EXPECT_EQ(StoredFailCount(), 2u);
    // The account password's prompt is open already.
    ASSERT_NO_FATAL_FAILURE(UnlockWithTheAccountPassword(false));
}

// The wait was armed, and then the lockout's own record could not be written: as when the
// module is killed between the gate's action and that record, the armed wait comes at the
// next look, longer than the earlier one, and starts again there while it cannot be written.
TEST_F(DesktopLockoutTest, ALockoutWhoseRecordCannotBeWrittenStillWaits) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(EarlierLockout());
    std::map<std::string, std::string> env = PamEnvironment();
    env["SCRIVLOCK_TEST_LOCKOUT_MINUTE_MS"] = "60000";
    ASSERT_NO_FATAL_FAILURE(Lock(true, env));
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S23.TXT", 2));
    if (!Unwritable(true))
        GTEST_SKIP() << "the immutable flag cannot be set here (it needs root and a file "
                        "system that keeps it)";
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S24.TXT", 0, false));
    ASSERT_TRUE(WaitForLog("exit 3 (powered down)")) << Log();
    const size_t pads = Count("pad painted");
    // The second lockout in a row: 5 minutes.
    const int shown = WakeToTheWait(1);
    EXPECT_GT(shown, 4 * 60) << Log();
    EXPECT_LE(shown, 5 * 60) << Log();
    EXPECT_GE(Count("The wait after the last lockout cannot be recorded"), 1u) << Log();
    EXPECT_EQ(Count("pad painted"), pads) << Log();
    ASSERT_NO_FATAL_FAILURE(UnlockWithTheAccountPassword());
}

// With "Reset", a lockout used to give three fresh attempts at the next key: a key flood made
// about 165 judged attempts in 24 s. Now the next attempt waits; keys and taps during the
// wait reach no gate, and the gate comes only once the wait is over.
TEST_F(DesktopLockoutTest, AKeyFloodAfterALockoutGetsNoJudgedAttemptDuringTheWait) {
    ASSERT_NO_FATAL_FAILURE(LockOut(10000));
    const size_t pads = Count("pad painted");
    const size_t boxes = Count(kMessageBoxUp);
    const int shown = WakeToTheWait(1);
    ASSERT_GT(shown, 0) << Log();
    EXPECT_LE(shown, 10);
    const auto floodEnd = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < floodEnd) {
        x_.Key("Return");
        x_.Key("space");
        Accept();
    }
    EXPECT_EQ(Count("pad painted"), pads) << Log();
    EXPECT_EQ(Count(kMessageBoxUp), boxes) << Log();
    EXPECT_EQ(StoredFailCount(), 0u);
    EXPECT_TRUE(locker_.Running());
    // The gate comes by itself when the wait is over, not before.
    ASSERT_TRUE(WaitForLog("pad painted", pads + 1)) << Log();
    EXPECT_GE(std::chrono::steady_clock::now() - lockedOutAt_, std::chrono::milliseconds(9500));
    Write("U1S6.TXT");
    Accept();
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    // The owner is in: the record of the lockouts is gone.
    EXPECT_NE(access(file(desktop::kLockoutWaitName).c_str(), F_OK), 0);
}

// A killed module (or any restart of it) comes back to the same wait, never to a fresh gate;
// the account password is there at once and ends the wait.
TEST_F(DesktopLockoutTest, AModuleRestartKeepsTheWaitAndTheAccountPasswordClearsIt) {
    ASSERT_NO_FATAL_FAILURE(LockOut(60000));
    const size_t pads = Count("pad painted");
    const int first = WakeToTheWait(1);
    ASSERT_GT(first, 50) << Log();
    Shot("desktop-05-lockout");
    ASSERT_NO_FATAL_FAILURE(KillModule());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const int second = WakeToTheWait(2);
    ASSERT_GT(second, 0) << Log();
    EXPECT_LT(second, first);
    EXPECT_EQ(Count("pad painted"), pads) << Log();
    ASSERT_NO_FATAL_FAILURE(TapAccountButton());
    x_.Type(kAccountPassword);
    x_.Key("Return");
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    EXPECT_EQ(Count("exit 0 (account)"), 1u) << Log();
    EXPECT_NE(access(file(desktop::kLockoutWaitName).c_str(), F_OK), 0);
    EXPECT_EQ(StoredFailCount(), 0u);
}

// The module dies between the gate's action (the count is back to 0) and the lockout's record:
// its wait used to be lost with it, and the next module took three fresh attempts. The wait
// armed before the last attempt comes at the next look instead.
TEST_F(DesktopLockoutTest, AKillBetweenTheLockoutAndItsRecordStillWaits) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    std::map<std::string, std::string> env = PamEnvironment();
    env["SCRIVLOCK_TEST_LOCKOUT_MINUTE_MS"] = "60000";
    env["SCRIVLOCK_TEST_STOP_AT_LOCKOUT"] = "1";
    ASSERT_NO_FATAL_FAILURE(Lock(true, env));
    ASSERT_NO_FATAL_FAILURE(Wake());
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S23.TXT", 2));
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S24.TXT", 0, false));
    // Stopped at the lockout, before its record.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<pid_t> modules = ModulePids(locker_.Pid());
            if (modules.size() != 1) return false;
            const std::string stat = ReadText("/proc/" + std::to_string(modules[0]) + "/stat");
            const size_t close = stat.rfind(')');
            return close != std::string::npos && stat.compare(close, 4, ") T ") == 0;
        },
        kWait))
        << Log();
    ASSERT_NO_FATAL_FAILURE(KillModule());
    EXPECT_EQ(Count("exit 3"), 0u) << Log();
    const size_t pads = Count("pad painted");
    const int shown = WakeToTheWait(1);
    EXPECT_GT(shown, 50) << Log();
    EXPECT_LE(shown, 60) << Log();
    EXPECT_EQ(Count("pad painted"), pads) << Log();
    EXPECT_EQ(StoredFailCount(), 0u);
    ASSERT_NO_FATAL_FAILURE(UnlockWithTheAccountPassword());
    EXPECT_NE(access(Record().c_str(), F_OK), 0);
}

// A program of the session replaces the device's copy of the applet (the device root is the
// user's own) with code that answers the gate's question itself. The shipped module runs the
// applet of its own installation, so the replacement is never loaded.
TEST_F(DesktopLockTest, ReplacedDeviceAppletIsNeverLoadedByTheShippedModule) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    const std::string fakeLog = base_ + "/fake-applet.log";
    // A new file renamed over it: the copy this process may have loaded stays mapped.
    writeFile(file("Windows/replacement"), readFile(FAKE_APPLET_SO));
    ASSERT_EQ(rename(file("Windows/replacement").c_str(), file("Windows/Scrivlock.cpl").c_str()),
              0);
    ASSERT_NO_FATAL_FAILURE(
        Lock(false, {{"FAKE_APPLET_LOG", fakeLog}, {"FAKE_APPLET_PASSWORD", "owner-pass1"}}));
    ASSERT_NO_FATAL_FAILURE(Wake());
    EXPECT_NE(access(fakeLog.c_str(), F_OK), 0) << readFile(fakeLog);
    EXPECT_TRUE(locker_.Running());
    EXPECT_EQ(Count("the gate returned nothing"), 0u) << Log();
}

// The screen changes under the gate (a monitor unplugged, a rotation) and xsecurelock resizes
// its window: the module must not keep a layout that leaves the pad or the account password
// off the screen. It leaves, still locked, and the next motion starts one of the new size.
TEST_F(DesktopLockTest, AResizedLockWindowGetsAModuleOfItsSize) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    const std::string log = Log();
    const size_t at = log.find("auth_scrivlock: lock window ");
    ASSERT_NE(at, std::string::npos) << log;
    const unsigned long window =
        std::stoul(log.substr(at + std::strlen("auth_scrivlock: lock window ")));

    x_.ResizeWindow(window, 640, 480);
    ASSERT_TRUE(WaitForLog("exit 1 (the lock window changed size)")) << Log();
    EXPECT_TRUE(locker_.Running());
    EXPECT_EQ(StoredFailCount(), 0u);

    ASSERT_NO_FATAL_FAILURE(Wake());
    EXPECT_TRUE(WaitForLog("lock window " + std::to_string(window) + ", 640 x 480")) << Log();
    // The account password's button lies inside the smaller window.
    const std::string after = Log();
    const size_t button = after.rfind("account password button at ");
    ASSERT_NE(button, std::string::npos) << after;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(after.c_str() + button, "account password button at %d %d %d %d", &x, &y,
                          &w, &h),
              4);
    EXPECT_LE(x + w, 640);
    EXPECT_LE(y + h, 480);
}

}  // namespace
