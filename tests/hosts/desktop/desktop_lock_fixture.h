// The desktop lock end to end: a device enrolled through the real applet (writer 1 of the
// sample data), a virtual X display locked by the Debian xsecurelock with auth_scrivlock as its
// module, and a hand made of XTEST input that writes signatures at their recorded pace, taps
// the pad's buttons and types. Only an exit of xsecurelock (status 0) counts as unlocked.
// With SCRIV_DESKTOP_SHOTS set to a folder, the screen is saved there at the steps that
// docs/desktop.md shows.
#pragma once
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "applet/resources/scrivlock_ids.h"
#include "framework/device_screen.h"
#include "framework/testing.h"
#include "hosts/core/applet_library.h"
#include "hosts/core/installation.h"
#include "hosts/core/shell_policy.h"
#include "hosts/core/system_password.h"
#include "hosts/desktop/account_password.h"
#include "hosts/desktop/lock_layout.h"
#include "platform/device_path.h"
#include "platform/registry.h"
#include "platform/syscore/syscore.h"
#include "signature_file/pad_frame.h"
#include "signature_file/signature_reader.h"
#include "tests/hosts/desktop/x_session.h"
#include "tests/platform/temp_device.h"
#include "tests/support/signature_pen.h"
#include "tests/support/stored_fail_count.h"

namespace desktoptest {

using framework::testing::Driver;
using framework::testing::Probe;

constexpr char16_t kPassword[] = u"Quill2026x";
constexpr scriv::siginput::DialogRect kAcceptRect{60, 117, 39, 14};    // dialog 132
constexpr scriv::siginput::DialogRect kPasswordRect{17, 117, 39, 14};  // dialog 132

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kWait = 20000;

inline pid_t ParentOf(pid_t pid) {
    // "pid (comm) state ppid ...": the name may hold blanks, so from its closing parenthesis.
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    char state = 0;
    int parent = 0;
    return std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 ? parent : 0;
}

// The module processes that xsecurelock (`locker`) started, however deep.
inline std::vector<pid_t> ModulePids(pid_t locker) {
    std::vector<pid_t> pids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        if (ReadText(entry.path().string() + "/comm").rfind("auth_scrivlock", 0) != 0) continue;
        for (pid_t p = ParentOf(pid); p > 1; p = ParentOf(p))
            if (p == locker) {
                pids.push_back(pid);
                break;
            }
    }
    return pids;
}

class DesktopLockTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        framework::testing::EnsureApplication();
        ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
        std::string error;
        ASSERT_TRUE(x_.Start(kScreenWidth, kScreenHeight, &error)) << error;
        layout_ = desktop::FitDeviceScreen(kScreenWidth, kScreenHeight);
        log_ = base_ + "/xsecurelock.log";
    }
    void TearDown() override {
        locker_.Kill();
        if (HasFailure()) std::fprintf(stderr, "--- xsecurelock log\n%s\n", Log().c_str());
        TempDevice::TearDown();
    }

    // The owner installs Scrivlock, enrolls writer 1, sets the fallback password and the
    // action after three mismatches, all through the applet's own setup dialog.
    void EnrollOwner(int actionButton) {
        std::string error;
        ASSERT_TRUE(handheld::InstallApplet(&error)) << error;
        std::string appletPath;
        ASSERT_TRUE(platform::ResolveDevicePath(handheld::kAppletDevicePath, appletPath, nullptr));
        handheld::AppletLibrary* applet = handheld::AppletLibrary::Load(appletPath, &error);
        ASSERT_NE(applet, nullptr) << error;
        framework::testing::ScopedScreen screen;
        Driver driver;
        driver.OnDialog(scrivlock::IDD_SIGN_TIPS, [](Probe& p) { p.Click(framework::IDOK); });
        for (const char16_t* text :
             {u"You will now be asked to verify", u"Continue with Secret Sign enrollment pass"})
            driver.AnswerMessageBox(text, framework::IDOK, true);
        driver.OnDialog(scrivlock::IDD_SIGN, [&driver](Probe& p) {
            for (int n = 1; n <= 4; ++n) {
                scriv::testpen::DrawSignature(
                    p, driver,
                    scriv::testpen::LoadPadSignature("U1S" + std::to_string(n) + ".TXT"));
                p.Click(scrivlock::IDC_SIGN_ACCEPT);
            }
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
        driver.OnDialog(scrivlock::IDD_SET_PASSWORD, [](Probe& p) {
            p.Type(scrivlock::IDC_SET_PASSWORD_NEW, kPassword);
            p.Type(scrivlock::IDC_SET_PASSWORD_CONFIRM, kPassword);
            p.Click(framework::IDOK);
        });
        driver.AnswerMessageBox(u"This will erase all data", framework::IDOK);
        driver.OnDialog(scrivlock::IDD_SETUP, [&](Probe& p) {
            p.Click(scrivlock::IDC_SETUP_ENABLE);
            p.Click(scrivlock::IDC_SETUP_CREATE_SIGN);
            p.Click(actionButton);
            EXPECT_TRUE(screen.Screen().PressDone());
        });
        applet->Open(0, nullptr);
        for (const Driver::Event& e : driver.Events())
            if (!e.expected || e.leftOpen)
                ADD_FAILURE() << (e.messageBox ? "message box " : "dialog ") << e.templateId << " "
                              << framework::ToUtf8(e.text);
        ASSERT_EQ(driver.UnexpectedCount(), 0);
        ASSERT_EQ(handheld::PowerOnPasswordState(), handheld::PasswordState::Active);
        ASSERT_EQ(StoredFailCount(), 0u);
    }

    // xsecurelock locks the display with the module of the test tree (XTEST input allowed) or
    // the release module.
    void Lock(bool testModule = true, std::map<std::string, std::string> extra = {}) {
        const std::string module = testModule ? SCRIV_BUILD_DIR "/testexec/auth_scrivlock"
                                              : SCRIV_BUILD_DIR "/libexec/auth_scrivlock";
        std::map<std::string, std::string> env = {
            {"DISPLAY", x_.Name()},
            {"XSECURELOCK_AUTH", module},
            {"XSECURELOCK_SAVER", "saver_blank"},
            {"XSECURELOCK_BLANK_TIMEOUT", "-1"},
            {"XSECURELOCK_AUTH_TIMEOUT", "120"},
            {"SCRIVLOCK_DEVICE", root_},
            {"WAYLAND_DISPLAY", ""},
            {"XDG_SESSION_ID", ""},
            // The lockout's wait in milliseconds, not minutes, unless a test asks for more.
            {"SCRIVLOCK_TEST_LOCKOUT_MINUTE_MS", "1"},
            // The release module says what it does only when asked (the test module always).
            {"SCRIVLOCK_VERBOSE", "1"},
        };
        for (auto& [k, v] : extra)
            env[k] = v;
        ASSERT_TRUE(locker_.Start({"xsecurelock"}, Environment(env), log_));
        // Locked once its windows cover the screen; give it a moment to take the grabs.
        ASSERT_TRUE(WaitUntil(
            [&] { return Log().find("xsecurelock") != std::string::npos || Log().empty(); },
            kWait));
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        ASSERT_TRUE(locker_.Running()) << Log();
    }

    std::string Log() const { return ReadText(log_); }

    // Kills the one module that xsecurelock runs and waits until it is gone.
    void KillModule() {
        const std::vector<pid_t> modules = ModulePids(locker_.Pid());
        ASSERT_EQ(modules.size(), 1u) << Log();
        ASSERT_EQ(kill(modules[0], SIGKILL), 0);
        ASSERT_TRUE(WaitUntil([&] { return ModulePids(locker_.Pid()).empty(); }, kWait));
    }

    void Shot(const std::string& name) {
        const char* dir = std::getenv("SCRIV_DESKTOP_SHOTS");
        if (!dir || !*dir) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_TRUE(x_.SaveScreen(std::string(dir) + "/" + name + ".png"));
    }
    size_t Count(const std::string& text) const {
        const std::string log = Log();
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    // Waits for the n-th appearance of `text` in the log.
    bool WaitForLog(const std::string& text, size_t n = 1, int ms = kWait) const {
        return WaitUntil([&] { return Count(text) >= n; }, ms);
    }

    // The first motion starts a module; returns once its gate's first dialog is drawn. Motion
    // that xsecurelock sees before it noticed the last module's end starts none, so the hand
    // goes on moving until one starts.
    void Wake() {
        const size_t before = Count("pad painted");
        int polls = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (polls++ % 10 == 0) x_.MoveTo(5 + (polls / 10) % 2 * 3, 5);
                return Count("pad painted") > before;
            },
            kWait))
            << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    // A device pixel of the lock's screen, at its centre on the X display.
    int ToX(double x) const {
        return (layout_.screenLeft * layout_.zoom) + static_cast<int>(x * layout_.zoom) +
               layout_.zoom / 2;
    }
    int ToY(double y) const {
        return (layout_.screenTop * layout_.zoom) + static_cast<int>(y * layout_.zoom) +
               layout_.zoom / 2;
    }

    // The signature at its recorded pace, in the pad of the gate's dialog.
    void Write(const std::string& file) { Replay(OnTheDisplay(file)); }
    // The same from a pen that reports `hz` times a second at the display's own resolution;
    // returns how many reports it made.
    size_t WriteAtRate(const std::string& file, int hz) {
        const scriv::siginput::Signature fast =
            scriv::testpen::AtReportRate(OnTheDisplay(file), hz, 1.0, true);
        Replay(fast);
        return fast.pointCount();
    }

    // A pad signature in display pixels, each point at its device pixel's centre.
    scriv::siginput::Signature OnTheDisplay(const std::string& file) const {
        scriv::siginput::Signature sig = scriv::testpen::LoadPadSignature(file);
        const int windowTop = scriv::siginput::kDeviceWindowTop;
        for (auto& stroke : sig.strokes)
            for (auto& p : stroke.points) {
                p.x = ToX(p.x);
                p.y = ToY(p.y + windowTop);
            }
        return sig;
    }
    void Replay(const scriv::siginput::Signature& sig) {
        const auto start = std::chrono::steady_clock::now();
        auto at = [&](int64_t ms) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
        };
        for (const auto& stroke : sig.strokes) {
            for (size_t i = 0; i < stroke.points.size(); ++i) {
                const auto& p = stroke.points[i];
                at(p.time);
                x_.MoveTo(p.x, p.y);
                if (i == 0) x_.Button(true);
            }
            at(stroke.liftTime);
            x_.Button(false);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    void Tap(const scriv::siginput::DialogRect& rect) {
        const scriv::siginput::PadFrame f = scriv::siginput::DialogRectToPixels(
            rect, scriv::siginput::kDeviceBaseUnits, scriv::siginput::kDeviceWindowTop);
        const int x = ToX(f.left + f.width / 2.0);
        const int y = ToY(f.windowTop + f.top + f.height / 2.0);
        x_.MoveTo(x, y);
        x_.Button(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        x_.Button(false);
    }
    void Accept() { Tap(kAcceptRect); }

    uint32_t StoredFailCount() const { return scriv::testlock::StoredFailCount(); }

    // One failed attempt: the gate's message box (caption "Scrivlock") is answered with
    // Return, and the count is written by then. With `next`, waits for the pad again.
    void FailWith(const std::string& file, uint32_t countAfter, bool next = true,
                  const std::string& shot = {}) {
        const size_t boxes = Count(kMessageBoxUp);
        const size_t pads = Count(kPadUp);
        if (!file.empty()) Write(file);
        Accept();
        ASSERT_TRUE(WaitForLog(kMessageBoxUp, boxes + 1)) << Log();
        if (!shot.empty()) Shot(shot);
        x_.Key("Return");
        ASSERT_TRUE(WaitUntil([&] { return StoredFailCount() == countAfter; }, kWait))
            << "count " << StoredFailCount() << "\n"
            << Log();
        if (next) {
            ASSERT_TRUE(WaitForLog(kPadUp, pads + 1)) << Log();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    // The owner's genuine signature and Accept from input the lock must refuse: nothing of it
    // reaches the pad (no verdict, no count) and the session stays locked.
    void ReplayReachesNothing() {
        Write("U1S6.TXT");
        Accept();
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        EXPECT_TRUE(locker_.Running()) << Log();
        EXPECT_EQ(Count("exit 0"), 0u) << Log();
        EXPECT_EQ(Count(kMessageBoxUp), 0u) << Log();
        EXPECT_EQ(StoredFailCount(), 0u);
    }

    static constexpr char kMessageBoxUp[] = "active 'Scrivlock' Dialog";
    static constexpr char kPadUp[] = "active '' Dialog";

    desktoptest::XSession x_;
    Child locker_;
    desktop::LockLayout layout_;
    std::string log_;
};

}  // namespace desktoptest
