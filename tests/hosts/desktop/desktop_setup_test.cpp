// scrivlock-setup as an owner starts it: a program of its own on a virtual X display, on a
// fresh device root, driven by XTEST input like the mouse of a desktop.
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "lock/settings_schema.h"
#include "platform/registry.h"
#include "signature_file/pad_frame.h"
#include "tests/hosts/desktop/x_session.h"
#include "tests/platform/temp_device.h"

namespace {

using desktoptest::Child;
using desktoptest::Environment;
using desktoptest::ReadText;
using desktoptest::WaitUntil;
using desktoptest::XSession;

constexpr int kWait = 20000;
constexpr int kMargin = 8;  // device pixels around the device screen in its window
constexpr scriv::siginput::DialogRect kEnableRect{8, 13, 90, 11};      // dialog 130
constexpr scriv::siginput::DialogRect kCreateSignRect{7, 30, 46, 14};  // dialog 130

class DesktopSetupTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        log_ = base_ + "/setup.log";
    }
    void StartDisplay(int width, int height) {
        std::string error;
        ASSERT_TRUE(x_.Start(width, height, &error)) << error;
    }
    void TearDown() override {
        setup_.Kill();
        if (HasFailure()) std::fprintf(stderr, "--- scrivlock-setup log\n%s\n", Log().c_str());
        TempDevice::TearDown();
    }
    bool Start(const std::vector<std::string>& args, bool verbose = true) {
        // --verbose: the window in front, on standard error.
        std::vector<std::string> argv{SCRIV_BUILD_DIR "/bin/scrivlock-setup"};
        if (verbose) argv.push_back("--verbose");
        argv.insert(argv.end(), args.begin(), args.end());
        return setup_.Start(argv, Environment({{"DISPLAY", x_.Name()}, {"QT_QPA_PLATFORM", "xcb"}}),
                            log_);
    }
    std::string Log() const { return ReadText(log_); }
    // Waits for the n-th appearance of `text`.
    bool WaitForLog(const std::string& text, size_t n = 1) const {
        return WaitUntil(
            [&] {
                const std::string log = Log();
                size_t found = 0;
                for (size_t at = log.find(text); at != std::string::npos;
                     at = log.find(text, at + 1))
                    ++found;
                return found >= n;
            },
            kWait);
    }

    XSession x_;
    Child setup_;
    std::string log_;
};

struct SetupDisplay {
    int width;
    int height;
    std::vector<std::string> zoomArgs;
    int zoom;
    bool noteBeside;
};

class DesktopSetupZoomTest : public DesktopSetupTest,
                             public ::testing::WithParamInterface<SetupDisplay> {};

// On first use it installs the applet on the device root, shows the applet's own setup at
// the zoom in its window with the hard reset's meaning on a desktop, and the mouse reaches
// the applet's buttons. Zoom 2 with the note below the screen, or beside it where the window
// would otherwise not fit the display whole.
TEST_P(DesktopSetupZoomTest, ShowsTheAppletsSetupOnTheDeviceRootAndTakesTheMouse) {
    const SetupDisplay& d = GetParam();
    const int kZoom = d.zoom;
    StartDisplay(d.width, d.height);
    std::vector<std::string> args{"--device", root_};
    args.insert(args.end(), d.zoomArgs.begin(), d.zoomArgs.end());
    ASSERT_TRUE(Start(args));
    ASSERT_TRUE(WaitForLog("scrivlock-setup: active 'Scrivlock Setup' Dialog")) << Log();
    EXPECT_EQ(access(file("Windows/Scrivlock.cpl").c_str(), F_OK), 0);
    // A device not enrolled yet starts with the trajectory verifier.
    platform::RegKey* key = nullptr;
    ASSERT_EQ(platform::RegOpenKey(platform::RegRoot::CurrentUser, scrivlock::schema::kScrivlockKey,
                                   &key),
              platform::RegStatus::Ok);
    uint8_t verifier[4] = {};
    uint32_t size = sizeof verifier;
    EXPECT_EQ(
        platform::RegReadValue(key, scrivlock::schema::Verifier.name, nullptr, verifier, &size),
        platform::RegStatus::Ok);
    platform::RegCloseKey(key);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(verifier[0], 1);
    XSession::Area area;
    ASSERT_TRUE(WaitUntil([&] { return x_.FindWindow("Scrivlock Setup", &area); }, kWait));
    if (d.noteBeside) {
        EXPECT_GT(area.width, (240 + 2 * kMargin) * kZoom);
        EXPECT_EQ(area.height, (320 + 2 * kMargin) * kZoom);
    } else {
        EXPECT_EQ(area.width, (240 + 2 * kMargin) * kZoom);
        EXPECT_GT(area.height, (320 + 2 * kMargin) * kZoom);
    }
    if (d.zoomArgs.empty()) {
        EXPECT_LE(area.x + area.width, d.width);
        EXPECT_LE(area.y + area.height, d.height);
    }

    // Drawn once the window is mapped; the buttons below take input only when Enable is on.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto tap = [&](const scriv::siginput::DialogRect& rect) {
        const scriv::siginput::PadFrame f = scriv::siginput::DialogRectToPixels(
            rect, scriv::siginput::kDeviceBaseUnits, scriv::siginput::kDeviceWindowTop);
        x_.MoveTo(area.x + (kMargin + f.left + f.width / 2) * kZoom,
                  area.y + (kMargin + f.windowTop + f.top + f.height / 2) * kZoom);
        x_.Button(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        x_.Button(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    tap(kEnableRect);
    tap(kCreateSignRect);
    // The enrollment starts with the applet's tips.
    ASSERT_TRUE(WaitForLog("scrivlock-setup: active 'Helpful Information' Dialog")) << Log();
    EXPECT_TRUE(setup_.Running());
}

INSTANTIATE_TEST_SUITE_P(Displays, DesktopSetupZoomTest,
                         ::testing::Values(SetupDisplay{1280, 1024, {}, 2, true},
                                           SetupDisplay{1024, 768, {}, 2, true},
                                           SetupDisplay{800, 600, {}, 1, false},
                                           SetupDisplay{1024, 768, {"--zoom", "2"}, 2, false}),
                         [](const ::testing::TestParamInfo<SetupDisplay>& info) {
                             const SetupDisplay& d = info.param;
                             return std::to_string(d.width) + "x" + std::to_string(d.height) +
                                    (d.zoomArgs.empty() ? "_Default" : "_ZoomGiven");
                         });

TEST_F(DesktopSetupTest, WithoutVerboseItPrintsNoLinePerDialog) {
    StartDisplay(1024, 768);
    ASSERT_TRUE(Start({"--device", root_}, false));
    XSession::Area area;
    ASSERT_TRUE(WaitUntil([&] { return x_.FindWindow("Scrivlock Setup", &area); }, kWait));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(setup_.Running());
    EXPECT_EQ(Log().find("active"), std::string::npos) << Log();
}

TEST_F(DesktopSetupTest, RefusesADeviceRootItCannotUse) {
    StartDisplay(1024, 768);
    const std::string notAFolder = base_ + "/plain-file";
    writeFile(notAFolder, "x");
    ASSERT_TRUE(Start({"--device", notAFolder + "/device"}));
    EXPECT_NE(setup_.WaitExit(kWait), 0);
    EXPECT_NE(Log().find("scrivlock-setup:"), std::string::npos) << Log();
    EXPECT_NE(access((notAFolder + "/device").c_str(), F_OK), 0);
}

}  // namespace
