// The waits of an owner at the desktop lock, on Xvfb with xsecurelock and the test module:
// from the first motion to the gate's pad drawn, and from the pen leaving Accept to the
// session unlocked (xsecurelock gone), with the system password hashed at its shipped cost.
// Scripted timing, not a test: it asserts nothing about the times and is not run by CTest.
//
//   build/tests/desktop_figures [--gtest_repeat=N]
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/hosts/desktop/desktop_lock_fixture.h"

using namespace desktoptest;

namespace {

constexpr int kRounds = 5;

uint64_t NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// The monotonic milliseconds the module logged after `marker`.
uint64_t LoggedAt(const std::string& log, const std::string& marker) {
    const size_t at = log.rfind(marker);
    if (at == std::string::npos) return 0;
    return std::strtoull(log.c_str() + at + marker.size(), nullptr, 10);
}

void Report(const char* what, std::vector<uint64_t> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %4llu ms   min %4llu   max %4llu   (%zu rounds)\n", what,
                static_cast<unsigned long long>(ms[ms.size() / 2]),
                static_cast<unsigned long long>(ms.front()),
                static_cast<unsigned long long>(ms.back()), ms.size());
}

class DesktopFigures : public DesktopLockTest {
  protected:
    void SetUp() override {
        DesktopLockTest::SetUp();
        // The owner's real wait: the shipped system password library, its default hash cost.
        unsetenv("SCRIVLOCK_PWHASH_LIMITS");
        setenv("SCRIVLOCK_SYSCORE", SCRIV_BUILD_DIR "/lib/libsyscore.so", 1);
    }
};

TEST_F(DesktopFigures, WaitsAtTheLock) {
    ASSERT_NO_FATAL_FAILURE(EnrollOwner(scrivlock::IDC_SETUP_RESET_ACTION));
    std::vector<uint64_t> toPad;
    std::vector<uint64_t> toUnlock;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_NO_FATAL_FAILURE(Lock());
        const size_t before = Count("pad painted at ");
        const uint64_t motion = NowMs();
        x_.MoveTo(5 + round, 5);
        ASSERT_TRUE(WaitForLog("pad painted at ", before + 1)) << Log();
        toPad.push_back(LoggedAt(Log(), "pad painted at ") - motion);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Write("U1S" + std::to_string(6 + round % 3) + ".TXT");
        Accept();
        const uint64_t accepted = NowMs();
        ASSERT_EQ(locker_.WaitExit(kWait), 0) << Log();
        toUnlock.push_back(NowMs() - accepted);
    }
    Report("first motion -> pad painted", toPad);
    Report("Accept released -> unlocked", toUnlock);
}

}  // namespace
