// The handheld program as a process: one per device, through its own restarts, and what
// becomes of it when its window is taken away by the display server.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <optional>
#include <string>
#include <thread>

#include "framework/dialog.h"
#include "platform/power.h"
#include "platform/registry.h"
#include "platform/syscore/syscore.h"
#include "tests/hosts/child_process.h"
#include "tests/platform/temp_device.h"

#include <xcb/xcb.h>

namespace {

using namespace std::chrono_literals;

constexpr char kHandheld[] = SCRIV_BUILD_DIR "/bin/handheld";
constexpr char kInstanceLockName[] = "handheld.lock";
constexpr int kAnotherInstanceStatus = 3;

class HandheldProcessTest : public TempDevice {
  protected:
    void TearDown() override {
        for (testchild::Child& c : children_)
            testchild::Stop(c);
        TempDevice::TearDown();
    }

    // Offscreen unless told which Qt platform to run on.
    testchild::Child& Start(const std::string& root, const std::string& name,
                            const char* platform = "offscreen") {
        setenv("QT_QPA_PLATFORM", platform, 1);
        children_.push_back(
            testchild::Spawn({kHandheld, "--device", root}, base_ + "/" + name + ".err"));
        return children_.back();
    }

    // Up: its first start has installed the applet.
    bool WaitUntilStarted(const std::string& root) {
        return Eventually(
            [&] { return access((root + "/Windows/Scrivlock.cpl").c_str(), F_OK) == 0; });
    }

    static bool Eventually(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = 30s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    static bool Running(const testchild::Child& c) {
        return c.pid > 0 && kill(c.pid, 0) == 0 &&
               readFile("/proc/" + std::to_string(c.pid) + "/stat").find(") Z") ==
                   std::string::npos;
    }

    std::list<testchild::Child> children_;  // stays where Start put it
};

TEST_F(HandheldProcessTest, SecondInstanceOnTheSameDeviceIsRefused) {
    testchild::Child& first = Start(root_, "first");
    ASSERT_TRUE(WaitUntilStarted(root_)) << testchild::ErrorText(first);
    testchild::Child& second = Start(root_, "second");
    const testchild::Outcome outcome = testchild::Wait(second, 30s);
    EXPECT_TRUE(outcome.exited && outcome.status == kAnotherInstanceStatus) << outcome.Describe();
    EXPECT_NE(testchild::ErrorText(second).find("already running on this device"),
              std::string::npos)
        << testchild::ErrorText(second);
    EXPECT_TRUE(Running(first));
    // Another device is another handheld.
    const std::string other = base_ + "/other";
    testchild::Child& third = Start(other, "third");
    EXPECT_TRUE(WaitUntilStarted(other));
    EXPECT_TRUE(Running(third));
}

// Qt's offscreen display is 800 x 800: the case with its power button fits at zoom 2, not 4.
TEST_F(HandheldProcessTest, AZoomTheDisplayCannotHoldIsLoweredWithANote) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    children_.push_back(
        testchild::Spawn({kHandheld, "--device", root_, "--zoom", "4"}, base_ + "/zoom.err"));
    testchild::Child& shell = children_.back();
    ASSERT_TRUE(WaitUntilStarted(root_)) << testchild::ErrorText(shell);
    EXPECT_NE(testchild::ErrorText(shell).find(
                  "handheld: --zoom 4 does not fit the display (800 x 800 free); using --zoom 2"),
              std::string::npos)
        << testchild::ErrorText(shell);
    EXPECT_TRUE(Running(shell));
}

// A reboot or hard reset starts the program afresh in the same process (exec). Nobody may get
// the device in between: a second handheld trying all along never gets the lock, and after the
// restart the first one still holds it.
TEST_F(HandheldProcessTest, SecondInstanceDuringARestartIsRefused) {
    for (const bool hardReset : {false, true}) {
        const std::string name = hardReset ? "hard-reset" : "reboot";
        SCOPED_TRACE(name);
        const std::string root = base_ + "/" + name;
        ASSERT_TRUE(platform::SetDeviceRoot(root));
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        children_.push_back(testchild::Spawn(
            {HANDHELD_CHILD, "restart-into", kHandheld, root, name}, base_ + "/" + name + ".err"));
        testchild::Child& first = children_.back();
        const std::string lockFile = root + "/" + kInstanceLockName;
        const std::string environment = "/proc/" + std::to_string(first.pid) + "/environ";
        int taken = 0;
        const auto tryTake = [&] {
            const int fd = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
            if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) ++taken;
            if (fd >= 0) close(fd);
        };
        // The lock is held from before the exec until the new program has started and on.
        ASSERT_TRUE(Eventually([&] { return access(lockFile.c_str(), F_OK) == 0; }));
        EXPECT_TRUE(Eventually([&] {
            tryTake();
            std::error_code ignored;
            const std::string image = std::filesystem::read_symlink(
                "/proc/" + std::to_string(first.pid) + "/exe", ignored);
            return image == kHandheld && WaitUntilStarted(root) &&
                   (!hardReset ||
                    readFile(environment).find("SCRIVLOCK_HANDHELD_RESTART=hard-reset") !=
                        std::string::npos);
        })) << testchild::ErrorText(first);
        const auto settle = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < settle)
            tryTake();
        EXPECT_EQ(taken, 0);
        EXPECT_TRUE(Running(first));
        testchild::Child& second = Start(root, "second");
        const testchild::Outcome outcome = testchild::Wait(second, 30s);
        EXPECT_TRUE(outcome.exited && outcome.status == kAnotherInstanceStatus)
            << outcome.Describe();
        testchild::Stop(first);
    }
}

// A display of its own for one test: Xvfb on the display number it picks itself.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "800x600x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) m_name = ":" + number;
    }
    ~VirtualDisplay() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    const std::string& Name() const { return m_name; }

  private:
    pid_t m_pid = -1;
    std::string m_name;
};

// The mapped top-level window of that title, or 0.
xcb_window_t FindWindow(xcb_connection_t* c, const std::string& title) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
    if (!tree) return 0;
    xcb_window_t found = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_property_reply_t* name = xcb_get_property_reply(
            c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64), nullptr);
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        if (name && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            std::string(static_cast<const char*>(xcb_get_property_value(name)),
                        xcb_get_property_value_length(name)) == title)
            found = children[i];
        free(name);
        free(attributes);
    }
    free(tree);
    return found;
}

// The display server destroys the handheld's window while the gate is up (a window manager's
// "kill window", a client calling XDestroyWindow). The program must not hang on without a
// window: it ends, and the device stays locked for its next start.
TEST_F(HandheldProcessTest, DestroyedWindowEndsTheProgramStillLocked) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    void* syscore = dlopen(std::getenv("SCRIVLOCK_SYSCORE"), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(syscore, nullptr) << dlerror();
    auto set = reinterpret_cast<SetPasswordFunction>(dlsym(syscore, "SetPassword"));
    auto activate =
        reinterpret_cast<SetPasswordActiveFunction>(dlsym(syscore, "SetPasswordActive"));
    auto active = reinterpret_cast<GetPasswordActiveFunction>(dlsym(syscore, "GetPasswordActive"));
    ASSERT_EQ(set(nullptr, u"secret-one"), 1);
    ASSERT_EQ(activate(1, u"secret-one"), 1);

    setenv("DISPLAY", display.Name().c_str(), 1);
    testchild::Child& device = Start(root_, "device", "xcb");
    xcb_connection_t* c = xcb_connect(display.Name().c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    xcb_window_t window = 0;
    ASSERT_TRUE(Eventually([&] { return (window = FindWindow(c, "Handheld")) != 0; }));
    // The gate comes up once the shell has started.
    std::this_thread::sleep_for(1s);
    xcb_destroy_window(c, window);
    xcb_flush(c);
    const testchild::Outcome outcome = testchild::Wait(device, 20s);
    xcb_disconnect(c);
    EXPECT_TRUE(outcome.exited && outcome.status == framework::kAbandonedModalExitStatus)
        << outcome.Describe() << "\n"
        << testchild::ErrorText(device);
    EXPECT_NE(testchild::ErrorText(device).find("stays locked"), std::string::npos);
    EXPECT_EQ(active(), 1);
    dlclose(syscore);
}

}  // namespace

namespace {

// The environment of one test, put back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST_F(HandheldProcessTest, MistypedDeviceIsNeverCreatedByInstallOrUninstall) {
    const std::string typo = base_ + "/devcie";
    for (const char* command : {"uninstall", "install"}) {
        SCOPED_TRACE(command);
        testchild::Child child = testchild::Spawn({kHandheld, "--device", typo, command},
                                                  base_ + "/" + command + ".err");
        const testchild::Outcome outcome = testchild::Wait(child, 30s);
        EXPECT_EQ(outcome.status, 1) << outcome.Describe();
        EXPECT_NE(testchild::ErrorText(child).find("no device at " + typo), std::string::npos)
            << testchild::ErrorText(child);
        EXPECT_FALSE(std::filesystem::exists(typo));
    }
}

TEST_F(HandheldProcessTest, DefaultDeviceIsTheEmulatorsOwnNotTheDesktopLocks) {
    const std::string data = base_ + "/data";
    const ScopedEnv device("SCRIVLOCK_DEVICE", nullptr);
    const ScopedEnv dataHome("XDG_DATA_HOME", data.c_str());
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    children_.push_back(testchild::Spawn({kHandheld}, base_ + "/default.err"));
    const std::string own = data + "/scrivlock/handheld";
    ASSERT_TRUE(WaitUntilStarted(own)) << testchild::ErrorText(children_.back());
    EXPECT_FALSE(std::filesystem::exists(data + "/scrivlock/device"));
}

}  // namespace
