// The desktop lock attacked with the laptop in hand and by fault injection, end to end on Xvfb
// (see desktop_lock_fixture.h).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace
