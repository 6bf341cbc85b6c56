// Every program that opens windows, started where there is no display: it says so and ends
// with status 1, leaving no device behind, instead of dying in Qt's abort with a core dump.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/hosts/child_process.h"
#include "tests/platform/temp_device.h"

namespace {

using namespace std::chrono_literals;

class NoDisplayTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("WAYLAND_SOCKET");
        unsetenv("QT_QPA_PLATFORM");
    }
};

TEST_F(NoDisplayTest, EveryWindowedProgramSaysSoAndExitsOne) {
    struct Case {
        std::vector<std::string> args;
        const char* platform;  // QT_QPA_PLATFORM, null: unset
        const char* said;
    };
    const std::string device = base_ + "/new-device";
    const std::string bin = SCRIV_BUILD_DIR "/bin/";
    const Case cases[] = {
        {{bin + "handheld", "--device", device},
         nullptr,
         "handheld: no display: DISPLAY is not set (nor WAYLAND_DISPLAY)"},
        {{bin + "handheld", "--device", device, "--zoom", "3"},
         "xcb",
         "handheld: no display: the Qt platform is xcb and DISPLAY is not set"},
        {{bin + "scrivlock-setup", "--device", device},
         nullptr,
         "scrivlock-setup: no display: DISPLAY is not set"},
        // Offscreen by default; told to use X11 it needs a display like the others.
        {{bin + "dlgshot", "--dialog", "130", "--output", base_ + "/x.png"},
         "xcb",
         "dlgshot: no display: the Qt platform is xcb"},
        {{SCRIV_BUILD_DIR "/libexec/auth_scrivlock"},
         nullptr,
         "auth_scrivlock: no display: the Qt platform is xcb and DISPLAY is not set"},
        {{bin + "scrivlock-lock"}, nullptr, "scrivlock-lock: no display: DISPLAY is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.platform ? std::string(" on ") + c.platform : ""));
        if (c.platform)
            setenv("QT_QPA_PLATFORM", c.platform, 1);
        else
            unsetenv("QT_QPA_PLATFORM");
        testchild::Child child = testchild::Spawn(c.args, base_ + "/stderr");
        const testchild::Outcome outcome = testchild::Wait(child, 60s);
        EXPECT_TRUE(outcome.exited && outcome.status == 1) << outcome.Describe();
        const std::string said = testchild::ErrorText(child);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find("platform plugin"), std::string::npos) << said;
        EXPECT_NE(access(device.c_str(), F_OK), 0) << "a device was made";
    }
}

// What needs no window works without a display.
TEST_F(NoDisplayTest, InstallingAndTheHelpNeedNoDisplay) {
    const std::string bin = SCRIV_BUILD_DIR "/bin/";
    ASSERT_EQ(mkdir(root_.c_str(), 0700), 0);  // install takes a device that exists
    const std::vector<std::vector<std::string>> runs = {
        {bin + "handheld", "--device", root_, "install"},
        {bin + "handheld", "--help"},
        {bin + "scrivlock-setup", "--help"},
        {bin + "scrivlock-lock", "--xss-lock-line"},
        {bin + "dlgshot", "--dialog", "130", "--output", base_ + "/130.png"},
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        testchild::Child child = testchild::Spawn(args, base_ + "/stderr");
        const testchild::Outcome outcome = testchild::Wait(child, 60s);
        EXPECT_TRUE(outcome.exited && outcome.status == 0) << outcome.Describe() << "\n"
                                                           << testchild::ErrorText(child);
    }
    EXPECT_EQ(access(file("Windows/Scrivlock.cpl").c_str(), F_OK), 0);
    EXPECT_EQ(access((base_ + "/130.png").c_str(), F_OK), 0);
}

}  // namespace
