// The handheld's instance lock when its file is deleted under a running shell (someone with
// write access to the device root): the file the shell holds is no longer the one named, a
// second shell could lock a new one, and the first must notice and lock the named file again.
#include "hosts/handheld/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/platform/temp_device.h"

namespace {

using handheld::InstanceLock;

class InstanceLockTest : public TempDevice {};

TEST_F(InstanceLockTest, DeletedLockFileLetsNoSecondShellIn) {
    ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    std::string error;
    ASSERT_EQ(handheld::TakeInstanceLock(root_, &error), InstanceLock::Taken) << error;
    EXPECT_TRUE(handheld::InstanceLockStillNamed(root_));
    ASSERT_EQ(unlink(file("handheld.lock").c_str()), 0);
    EXPECT_FALSE(handheld::InstanceLockStillNamed(root_));

    // A second shell starts now: it locks the new file; the first then finds it held.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::string why;
        const bool taken = handheld::TakeInstanceLock(root_, &why) == InstanceLock::Taken;
        if (write(ready[1], taken ? "T" : "F", 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'T');
    EXPECT_EQ(handheld::TakeInstanceLock(root_, &error), InstanceLock::HeldElsewhere);
    kill(second, SIGKILL);
    waitpid(second, nullptr, 0);

    // Alone again: the named file is locked anew and is the one held.
    EXPECT_EQ(handheld::TakeInstanceLock(root_, &error), InstanceLock::Taken) << error;
    EXPECT_TRUE(handheld::InstanceLockStillNamed(root_));
}

}  // namespace
