// The "Verifier" and "TrajectoryAdapt" values: what each stored form reads as. A value that
// exists but is not one of the two choices, or a store that cannot be read, never reads as
// the designed engine.
#include "lock/verifier_setting.h"

#include <gtest/gtest.h>

#include <vector>

#include "lock/settings_store.h"
#include "platform/device_files.h"
#include "platform/registry.h"
#include "tests/platform/temp_device.h"

namespace {

using namespace scrivlock;
using platform::RegRoot;
using platform::RegStatus;

class VerifierSettingTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    }
    static void Put(const char16_t* name, uint32_t type, const std::vector<uint8_t>& data) {
        platform::RegKey* key = nullptr;
        ASSERT_EQ(platform::RegCreateKey(RegRoot::CurrentUser, kScrivlockKey, &key), RegStatus::Ok);
        ASSERT_EQ(platform::RegWriteValue(key, name, type, data.data(),
                                          static_cast<uint32_t>(data.size())),
                  RegStatus::Ok);
        platform::RegCloseKey(key);
    }
};

TEST_F(VerifierSettingTest, StoredFormsReadAsTheirChoice) {
    EXPECT_EQ(ReadVerifierChoice(), VerifierChoice::Designed) << "an empty store";
    const struct {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> data;
        VerifierChoice expected;
    } cases[] = {
        {"0", platform::kRegDword, {0, 0, 0, 0}, VerifierChoice::Designed},
        {"1", platform::kRegDword, {1, 0, 0, 0}, VerifierChoice::Trajectory},
        {"2", platform::kRegDword, {2, 0, 0, 0}, VerifierChoice::Unreadable},
        {"0x100", platform::kRegDword, {0, 1, 0, 0}, VerifierChoice::Unreadable},
        {"one byte", platform::kRegBinary, {0}, VerifierChoice::Unreadable},
        {"eight bytes", platform::kRegBinary, {0, 0, 0, 0, 0, 0, 0, 0}, VerifierChoice::Unreadable},
        {"empty", platform::kRegBinary, {}, VerifierChoice::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(kVerifierValue, c.type, c.data);
        EXPECT_EQ(ReadVerifierChoice(), c.expected);
    }
    ASSERT_TRUE(WriteVerifierChoice(VerifierChoice::Designed));
    EXPECT_EQ(ReadVerifierChoice(), VerifierChoice::Designed);
    EXPECT_FALSE(WriteVerifierChoice(VerifierChoice::Unreadable));
    EXPECT_EQ(ReadVerifierChoice(), VerifierChoice::Designed);
}

TEST_F(VerifierSettingTest, DamagedStoreReadsAsUnreadableAndAdaptationOff) {
    ASSERT_TRUE(WriteVerifierChoice(VerifierChoice::Designed));
    ASSERT_TRUE(WriteTrajectoryAdaptation(true));
    const std::string store = platform::DeviceFile(root_, platform::kRegistryStoreName);
    for (const char* side : {"-wal", "-shm"})
        unlink((store + side).c_str());
    writeFile(store, std::string(8192, 'x'));
    EXPECT_EQ(ReadVerifierChoice(), VerifierChoice::Unreadable);
    EXPECT_FALSE(ReadTrajectoryAdaptation());
}

TEST_F(VerifierSettingTest, AdaptationIsOnOnlyForOne) {
    EXPECT_FALSE(ReadTrajectoryAdaptation());
    for (const auto& [bytes, on] : std::vector<std::pair<std::vector<uint8_t>, bool>>{
             {{1, 0, 0, 0}, true}, {{0, 0, 0, 0}, false}, {{2, 0, 0, 0}, false}, {{1}, false}}) {
        Put(kTrajectoryAdaptValue, platform::kRegDword, bytes);
        EXPECT_EQ(ReadTrajectoryAdaptation(), on) << int(bytes[0]) << " of " << bytes.size();
    }
}

}  // namespace
