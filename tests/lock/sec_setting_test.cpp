// Setting the SEC factor through the parameter file: the gate reads what was set, and every
// other line of the file stays as it was.
#include "lock/sec_setting.h"

#include <gtest/gtest.h>

#include <string>

#include "lock/param_file.h"
#include "stylomatch.h"
#include "tests/platform/temp_device.h"

namespace {

using namespace scrivlock;

class SecSettingTest : public TempDevice {
  protected:
    std::string paramPath() {
        platform::EnsureDeviceRoot();
        return file("Windows/param.txt");
    }
    static int32_t engineThreshold() {
        eVFInit();
        EngineSettings settings;
        LoadEngineParams(settings);
        int32_t value = -1;
        EXPECT_EQ(eReadParam(VF_PARAM_THRESHOLD_FACTOR, &value), VF_OK);
        return value;
    }
};

TEST(SecSettingText, TheSecLineIsReplacedAndTheOthersKept) {
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"", "SEC 7\r\n"},
        {"COM 3\r\n", "COM 3\r\nSEC 7\r\n"},
        {"COM 3", "COM 3\r\nSEC 7\r\n"},  // no line end at the end of the file
        {"SEC 5\r\n", "SEC 7\r\n"},
        {"# note\r\nSECURITY 9\r\nCOM 2\r\n", "# note\r\nSEC 7\r\nCOM 2\r\n"},
        // The last SEC line was the one in force; the earlier one goes.
        {"SEC 2\r\nCOM 1\r\nSEC 3\r\n", "COM 1\r\nSEC 7\r\n"},
        // Not SEC lines: "COM" wins in a word holding both, a digit first, lower case, no number.
        {"COMSEC 4\r\n4 40\r\nsec 10\r\nSEC\r\n", "COMSEC 4\r\n4 40\r\nsec 10\r\nSEC\r\nSEC 7\r\n"},
        {"SEC 4\nCOM 1\n", "SEC 7\r\nCOM 1\n"},  // other lines keep their own line ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(WithSecFactor(c.before, 7), c.after);
    }
}

TEST_F(SecSettingTest, TheGateReadsTheFactorThatWasSet) {
    EXPECT_EQ(ReadSecFactor(), 5);
    writeFile(paramPath(), "COM 3\r\nSEC 2\r\n");
    for (int32_t factor : {1, 7, 10}) {
        SCOPED_TRACE(factor);
        std::string error;
        ASSERT_TRUE(WriteSecFactor(factor, &error)) << error;
        EXPECT_EQ(ReadSecFactor(), factor);
        EXPECT_EQ(engineThreshold(), static_cast<int32_t>(ScaledThreshold(factor, 28)));
    }
    EXPECT_EQ(readFile(paramPath()), "COM 3\r\nSEC 10\r\n");
}

TEST_F(SecSettingTest, AFactorOutsideOneToTenIsRefusedAndTheFileLeftAlone) {
    writeFile(paramPath(), "SEC 6\r\n");
    for (int32_t factor : {0, 11, -3}) {
        std::string error;
        EXPECT_FALSE(WriteSecFactor(factor, &error)) << factor;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(readFile(paramPath()), "SEC 6\r\n");
}

}  // namespace
