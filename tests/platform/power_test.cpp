#include "platform/power.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/device_files.h"
#include "platform/hal.h"
#include "platform/hard_reset.h"
#include "platform/platform_version.h"
#include "platform/registry.h"
#include "tests/platform/temp_device.h"

namespace {

class PowerTest : public TempDevice {};

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

TEST_F(PowerTest, PowerKeyReachesTheListenerInOrder) {
    std::vector<platform::PowerEvent> seen;
    const int id = platform::AddPowerListener([&](platform::PowerEvent e) { seen.push_back(e); });
    platform::KeyEvent(0x41, false);  // any other key does nothing
    platform::KeyEvent(platform::kPowerOffKey, false);
    platform::KeyEvent(platform::kPowerOffKey, true);
    EXPECT_TRUE(platform::KernelIoControl(platform::kIoctlReboot, nullptr, 0, nullptr, 0, nullptr));
    platform::RemovePowerListener(id);
    EXPECT_EQ(seen, (std::vector<platform::PowerEvent>{platform::PowerEvent::PowerKeyDown,
                                                       platform::PowerEvent::PowerKeyUp,
                                                       platform::PowerEvent::Reboot}));
}

// A power-off stays pending until the shell says the device was switched on; only that notice
// reaches the power-on listeners, and the requests reach only the request listeners.
TEST_F(PowerTest, ThePowerOnNoticeEndsThePendingPowerOffAndReachesItsListeners) {
    std::vector<std::string> heard;
    const int requests = platform::AddPowerListener([&](platform::PowerEvent e) {
        heard.push_back(e == platform::PowerEvent::PowerKeyUp ? "off" : "other request");
    });
    const int first = platform::AddPowerOnListener([&] { heard.push_back("on 1"); });
    const int second = platform::AddPowerOnListener([&] { heard.push_back("on 2"); });
    EXPECT_FALSE(platform::PowerOffPending());
    platform::RequestPowerOff();
    EXPECT_TRUE(platform::PowerOffPending());
    platform::RequestReboot();
    EXPECT_TRUE(platform::PowerOffPending());  // a reboot is not the device coming back
    platform::NotifyPoweredOn();
    EXPECT_FALSE(platform::PowerOffPending());
    platform::RemovePowerOnListener(first);
    platform::NotifyPoweredOn();
    platform::RemovePowerOnListener(second);
    platform::RemovePowerListener(requests);
    EXPECT_EQ(heard, (std::vector<std::string>{"other request", "off", "other request", "on 1",
                                               "on 2", "on 2"}));
}

// The shell hears the events in the process that sends them; nothing is left in the device
// for a listener that comes later, so an old power-off cannot switch a new shell off.
TEST_F(PowerTest, WithoutListenerTheEventLeavesNothingBehind) {
    platform::EnsureDeviceRoot();
    platform::KeyEvent(platform::kPowerOffKey, false);
    platform::KeyEvent(platform::kPowerOffKey, true);
    platform::RequestReboot();
    std::vector<platform::PowerEvent> seen;
    const int id = platform::AddPowerListener([&](platform::PowerEvent e) { seen.push_back(e); });
    platform::RemovePowerListener(id);
    EXPECT_TRUE(seen.empty());
    std::vector<std::string> inRoot;
    // Beside the object store only the identifier that the new device got.
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        if (entry.path().filename() != platform::kDeviceIdentifierName)
            inRoot.push_back(entry.path().filename().string());
    EXPECT_EQ(inRoot, std::vector<std::string>{"Windows"});
}

TEST_F(PowerTest, HardResetErasesThisDeviceOnly) {
    // A second device beside this one.
    const std::string other = base_ + "/other";
    ASSERT_TRUE(platform::SetDeviceRoot(other));
    platform::EnsureDeviceRoot();
    writeFile(other + "/Windows/keep.tpl", "keep");
    ASSERT_TRUE(platform::SetDeviceRoot(root_));

    platform::EnsureDeviceRoot();
    ASSERT_EQ(mkdir(file("Windows/sub").c_str(), 0700), 0);
    writeFile(file("Windows/sub/a.txt"), "a");
    writeFile(file("Windows/owner.tpl"), "t");
    ASSERT_EQ(symlink((other + "/Windows").c_str(), file("Windows/link").c_str()), 0);
    platform::RegKey* key = nullptr;
    ASSERT_EQ(platform::RegCreateKey(platform::RegRoot::CurrentUser, u"K", &key),
              platform::RegStatus::Ok);
    platform::RegCloseKey(key);
    ASSERT_TRUE(platform::SetPlatformVersion({3, 0, 0}));

    ASSERT_TRUE(platform::MarkCleanStart());
    EXPECT_TRUE(platform::CleanStartMarked());
    EXPECT_TRUE(platform::RestartDevice());
    EXPECT_FALSE(platform::CleanStartMarked());

    EXPECT_FALSE(exists(file("Windows/owner.tpl")));
    EXPECT_FALSE(exists(file("Windows/sub")));
    EXPECT_TRUE(exists(file("Windows")));
    EXPECT_EQ(platform::RegOpenKey(platform::RegRoot::CurrentUser, u"K", &key),
              platform::RegStatus::NotFound);
    EXPECT_EQ(platform::GetPlatformVersion().major, 3u);  // hardware setting survives
    EXPECT_EQ(readFile(other + "/Windows/keep.tpl"), "keep");
}

TEST_F(PowerTest, RestartWithoutCleanStartKeepsEverything) {
    platform::EnsureDeviceRoot();
    writeFile(file("Windows/owner.tpl"), "t");
    EXPECT_TRUE(platform::RestartDevice());
    EXPECT_EQ(readFile(file("Windows/owner.tpl")), "t");
}

TEST_F(PowerTest, PlatformVersionDefaultsToFiveAndIsADeviceSetting) {
    EXPECT_EQ(platform::GetPlatformVersion().major, 5u);
    EXPECT_EQ(platform::GetPlatformVersion().minor, 0u);
    ASSERT_TRUE(platform::SetPlatformVersion({4, 21, 1088}));
    const auto v = platform::GetPlatformVersion();
    EXPECT_EQ(v.major, 4u);
    EXPECT_EQ(v.minor, 21u);
    EXPECT_EQ(v.build, 1088u);
    writeFile(file("platform.version"), "garbage");
    EXPECT_EQ(platform::GetPlatformVersion().major, 5u);
}

}  // namespace
