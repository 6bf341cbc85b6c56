// The device root as a new device gets it and as an older one is found: owner-only, and the
// identifier kept in the root once it is made.
#include "platform/device_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/device_files.h"
#include "platform/device_identifier.h"
#include "platform/hal.h"
#include "tests/platform/temp_device.h"

namespace {

class DeviceRootTest : public TempDevice {
  protected:
    void TearDown() override {
        platform::SetMachineIdSource({});
        TempDevice::TearDown();
    }
    static std::vector<uint8_t> Identifier() {
        std::vector<uint8_t> id(256, 0);
        uint32_t returned = 0;
        if (!platform::KernelIoControl(platform::kIoctlGetDeviceId, nullptr, 0, id.data(), 256,
                                       &returned))
            return {};
        id.resize(returned);
        return id;
    }
};

// A root that others could read (made by hand with mode 0777, or by an older version under a
// lax umask) holds the registry and the system password: it is made owner-only before use.
TEST_F(DeviceRootTest, OpenDeviceRootIsTightenedToOwnerOnly) {
    for (const unsigned mode : {0777u, 0750u, 0705u}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(mkdir(root_.c_str(), 0700), 0);
        ASSERT_EQ(chmod(root_.c_str(), mode), 0);
        EXPECT_EQ(platform::EnsureDeviceRoot(), root_);
        EXPECT_EQ(modeOf(root_), 0700u);
        // The commands that only open an existing device tighten it as well.
        ASSERT_EQ(chmod(root_.c_str(), mode), 0);
        EXPECT_EQ(platform::ExistingDeviceRoot(), root_);
        EXPECT_EQ(modeOf(root_), 0700u);
        std::filesystem::remove_all(root_);
    }
}

// The identifier belongs to the device: fixed when its root is made, the same after the
// machine id changed (a reinstalled system, the root restored on another machine).
TEST_F(DeviceRootTest, ChangedMachineIdKeepsTheDevicesIdentifier) {
    platform::SetMachineIdSource([] { return std::string("0f5e3a6b2d1c4e7f8a9b0c1d2e3f4a5b"); });
    ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    const std::vector<uint8_t> first = Identifier();
    ASSERT_EQ(first, platform::DeriveDeviceIdentifier("0f5e3a6b2d1c4e7f8a9b0c1d2e3f4a5b"));
    EXPECT_EQ(modeOf(file(platform::kDeviceIdentifierName)), 0600u);

    platform::SetMachineIdSource([] { return std::string("9a8b7c6d5e4f30211203f4e5d6c7b8a9"); });
    ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    EXPECT_EQ(Identifier(), first);

    // A root without the file (made before it was kept) derives it, as it always did.
    ASSERT_EQ(unlink(file(platform::kDeviceIdentifierName).c_str()), 0);
    ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    EXPECT_EQ(Identifier(), platform::DeriveDeviceIdentifier("9a8b7c6d5e4f30211203f4e5d6c7b8a9"));
}

}  // namespace
