// What costs an attempt at the desktop lock's pad, and what the owner is told, end to end on
// Xvfb with the Debian xsecurelock (see desktop_lock_fixture.h). People press Return or Space
// to wake a locked screen, and any program in the session can send keys: they arrive through
// xsecurelock's standard input like the owner's own. No key may press a button of the pad;
// the keyboard still reaches both password ways, with Tab.
#include <string>

#include "tests/hosts/desktop/desktop_account_fixture.h"

using namespace desktoptest;

namespace {

// The shipped module (no XTEST pen), one attempt left and the hard reset behind it: a flood of
// every key that wakes a screen presses nothing, shows nothing and counts nothing.
TEST_F(DesktopLockTest, AReturnFloodAtTheShippedModulesPadChangesNoCount) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_HARD_RESET_ACTION));
    ASSERT_TRUE(scriv::testlock::WriteStoredFailCount(2));
    ASSERT_NO_FATAL_FAILURE(Lock(false));
    ASSERT_NO_FATAL_FAILURE(Wake());
    for (int i = 0; i < 15; ++i)
        for (const char* key : {"Return", "KP_Enter", "space", "Escape"})
            x_.Key(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_TRUE(locker_.Running()) << Log();
    EXPECT_EQ(Count("auth_scrivlock: exit"), 0u) << Log();
    EXPECT_EQ(Count(kMessageBoxUp), 0u) << Log();
    EXPECT_EQ(StoredFailCount(), 2u);
    EXPECT_EQ(access(file("Windows/Scrivlock.cpl").c_str(), F_OK), 0);
}

// An owner without a pointer: Tab moves to the pad's "Password" (after "Account password"),
// Return opens it, and the fallback password typed there unlocks.
TEST_F(DesktopLockTest, TabAndReturnReachTheFallbackPassword) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    const size_t dialogs = Count(kPadUp);
    x_.Key("Return");
    x_.Key("Tab");
    x_.Key("Tab");
    x_.Key("Return");
    // The password prompt is the next dialog up.
    ASSERT_TRUE(WaitForLog(kPadUp, dialogs + 1)) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x_.Type(framework::ToUtf8(kPassword));
    x_.Key("Return");
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    EXPECT_EQ(Count("exit 0 (fallback password)"), 1u) << Log();
    EXPECT_EQ(StoredFailCount(), 0u);
}

// Tab reaches "Account password" too, also coming round again from "Password"; Return opens
// it and the account password unlocks.
TEST_F(DesktopAccountTest, TabAndReturnReachTheAccountPassword) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock(true, PamEnvironment()));
    ASSERT_NO_FATAL_FAILURE(Wake());
    for (int i = 0; i < 3; ++i)
        x_.Key("Tab");
    x_.Key("Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    x_.Type(kAccountPassword);
    x_.Key("Return");
    EXPECT_EQ(locker_.WaitExit(kWait), 0) << Log();
    EXPECT_EQ(Count("exit 0 (account)"), 1u) << Log();
}

// Below the device screen: the attempts left, and before the last one what a failure does.
// Each text appears only once the attempt before it was counted.
TEST_F(DesktopLockTest, BelowTheScreenTheOwnerIsToldWhatTheNextFailureDoes) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_HARD_RESET_ACTION));
    ASSERT_NO_FATAL_FAILURE(Lock());
    ASSERT_NO_FATAL_FAILURE(Wake());
    EXPECT_TRUE(WaitForLog("attempts notice '3 attempts left'")) << Log();
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S22.TXT", 1));
    EXPECT_TRUE(WaitForLog("attempts notice '2 attempts left'")) << Log();
    ASSERT_NO_FATAL_FAILURE(FailWith("U1S23.TXT", 2));
    EXPECT_TRUE(WaitForLog(
        "attempts notice 'Last attempt: a failure erases the device and ends the session'"))
        << Log();
    Shot("desktop-05-last-attempt");
    EXPECT_TRUE(locker_.Running());
}

}  // namespace
