// The --device option as every program reads it: both spellings, and what is not the option
// or not a usable directory leaves the device root alone.
#include "platform/device_option.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device_root.h"

namespace {

class DeviceOptionTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(platform::SetDeviceRoot("/tmp/scrivlock-before")); }
};

TEST_F(DeviceOptionTest, TakesBothSpellingsAndRefusesTheRest) {
    struct Case {
        std::vector<std::string> args;  // argv[1] on; the option is looked for at argv[1]
        platform::DeviceOption result;
        int next;          // i afterwards
        std::string root;  // the device root afterwards
        std::string error;
    };
    const std::string before = "/tmp/scrivlock-before";
    const std::vector<Case> cases = {
        {{"--device", "/tmp/d1"}, platform::DeviceOption::Taken, 2, "/tmp/d1", ""},
        {{"--device=/tmp/d2/", "x"}, platform::DeviceOption::Taken, 1, "/tmp/d2", ""},
        {{"--device"}, platform::DeviceOption::Invalid, 1, before, "--device needs a directory"},
        {{"--device="},
         platform::DeviceOption::Invalid,
         1,
         before,
         "cannot use '' as the device root"},
        {{"--devices", "/tmp/d3"}, platform::DeviceOption::Other, 1, before, ""},
        {{"--device-root=/tmp/d4"}, platform::DeviceOption::Other, 1, before, ""},
        {{"install"}, platform::DeviceOption::Other, 1, before, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        ASSERT_TRUE(platform::SetDeviceRoot(before));
        std::vector<std::string> words = {"program"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        int i = 1;
        std::string error;
        EXPECT_EQ(
            platform::TakeDeviceOption(static_cast<int>(words.size()), argv.data(), i, &error),
            c.result);
        EXPECT_EQ(i, c.next);
        EXPECT_EQ(platform::DeviceRoot(), c.root);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
