#include "platform/device_identifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/hal.h"
#include "platform/last_error.h"
#include "tests/platform/temp_device.h"

namespace {

class DeviceIdentifierTest : public TempDevice {
  protected:
    void override(const std::string& text) {
        platform::EnsureDeviceRoot();
        writeFile(file("device-id.override"), text);
    }
};

uint32_t word(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(DeriveDeviceIdentifier, StablePerMachineDistinctAcrossMachinesAndOpaque) {
    const std::string machineA = "4c4c4544003a4b108057c4c04f4d3732";
    const std::string machineB = "4c4c4544003a4b108057c4c04f4d3733";
    const auto a1 = platform::DeriveDeviceIdentifier(machineA);
    const auto a2 = platform::DeriveDeviceIdentifier(machineA);
    const auto b = platform::DeriveDeviceIdentifier(machineB);
    ASSERT_EQ(a1.size(), platform::kDeviceIdentifierSize);
    EXPECT_GE(a1.size(), 38u);
    EXPECT_EQ(word(a1, 0), a1.size());
    EXPECT_EQ(a1, a2);
    EXPECT_FALSE(std::equal(a1.begin() + 20, a1.begin() + 38, b.begin() + 20));
    // The machine id's own bytes do not show through.
    const std::string tail(a1.begin() + 20, a1.end());
    EXPECT_EQ(tail.find("4c4c"), std::string::npos);
    EXPECT_EQ(tail.find("\x4c\x4c\x45\x44"), std::string::npos);
}

// The machine's own identifier, or on a machine without a machine id (a bare container) a
// failure the applet answers with its fallback identity.
TEST_F(DeviceIdentifierTest, QueryReturnsTheWholeStructure) {
    std::vector<uint8_t> buffer(256, 0);
    uint32_t returned = 77;
    const std::string machineId = platform::MachineIdText();
    const bool ok = platform::KernelIoControl(platform::kIoctlGetDeviceId, nullptr, 0,
                                              buffer.data(), 256, &returned);
    if (machineId.empty()) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(platform::GetLastError(), platform::kErrorFileNotFound);
        EXPECT_EQ(returned, 0u);
        return;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(returned, platform::kDeviceIdentifierSize);
    EXPECT_EQ(word(buffer, 0), returned);
    buffer.resize(returned);
    EXPECT_EQ(buffer, platform::DeriveDeviceIdentifier(machineId));
}

TEST_F(DeviceIdentifierTest, OverrideSuppliesRawBytesAndReportsSmallBuffers) {
    std::string hex = "bytes 2C 01 00 00";  // claims 300 bytes
    for (int i = 4; i < 300; ++i)
        hex += (i % 16 == 0) ? "\nbytes 5A" : " 5A";
    override("# a device with a long identifier\n" + hex + "\n");
    std::vector<uint8_t> buffer(256, 0);
    uint32_t returned = 77;
    EXPECT_FALSE(platform::KernelIoControl(platform::kIoctlGetDeviceId, nullptr, 0, buffer.data(),
                                           256, &returned));
    EXPECT_EQ(platform::GetLastError(), platform::kErrorInsufficientBuffer);
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(word(buffer, 0), 300u);
    buffer.assign(300, 0);
    ASSERT_TRUE(platform::KernelIoControl(platform::kIoctlGetDeviceId, nullptr, 0, buffer.data(),
                                          300, &returned));
    EXPECT_EQ(returned, 300u);
    EXPECT_EQ(buffer[299], 0x5A);
}

TEST_F(DeviceIdentifierTest, OverrideErrorsAndMalformedFiles) {
    struct Case {
        const char* text;
        uint32_t error;
    };
    const Case cases[] = {
        {"error 31\n", 31},
        {"error 122\n", 122},
        {"bytes 0G\n", platform::kErrorInvalidData},
        {"bytes 012\n", platform::kErrorInvalidData},
        {"colour blue\n", platform::kErrorInvalidData},
        {"# nothing\n", platform::kErrorInvalidData},
    };
    for (const auto& c : cases) {
        override(c.text);
        uint8_t buffer[256] = {};
        EXPECT_FALSE(platform::KernelIoControl(platform::kIoctlGetDeviceId, nullptr, 0, buffer,
                                               sizeof buffer, nullptr))
            << c.text;
        EXPECT_EQ(platform::GetLastError(), c.error) << c.text;
    }
}

TEST_F(DeviceIdentifierTest, UnknownControlCodeIsNotSupported) {
    EXPECT_FALSE(platform::KernelIoControl(0x01010000, nullptr, 0, nullptr, 0, nullptr));
    EXPECT_EQ(platform::GetLastError(), platform::kErrorNotSupported);
}

}  // namespace
