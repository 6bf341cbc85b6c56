// The desktop lock attacked with the laptop in hand and by fault injection, end to end on Xvfb
// (see desktop_lock_fixture.h).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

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
