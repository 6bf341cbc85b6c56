#include "lock/param_file.h"

#include <gtest/gtest.h>

#include <string>

#include "stylomatch.h"
#include "tests/platform/temp_device.h"

namespace {

using namespace scrivlock;

class ParamFileTest : public TempDevice {
  protected:
    void paramFile(const std::string& text) {
        platform::EnsureDeviceRoot();
        writeFile(file("Windows/param.txt"), text);
    }
    static int32_t param(int32_t id) {
        int32_t value = -12345;
        EXPECT_EQ(eReadParam(id, &value), VF_OK) << id;
        return value;
    }
};

TEST_F(ParamFileTest, WithoutFileParameterFourKeepsItsDefault) {
    eVFInit();
    EngineSettings settings;
    settings.passLimit = 0;
    settings.secFactor = 99;
    LoadEngineParams(settings);
    EXPECT_EQ(param(4), 28);
    EXPECT_EQ(param(41), 3);
    EXPECT_EQ(settings.secFactor, 5);
    EXPECT_EQ(settings.param4Base, 28);
    EXPECT_EQ(settings.passLimit, 9);
}

TEST_F(ParamFileTest, KeywordRules) {
    const struct {
        std::string file;
        int32_t param4;
        uint8_t com;
    } cases[] = {
        {"SEC 10\r\n", 56, 0},
        {"SEC 7\r\n", 39, 0},
        {"SEC 1\r\n", 5, 0},
        {"SEC 0\r\n", 0, 0},
        {"SEC -1\r\n", 28, 0},  // refused by the engine as 65536 or more
        {"SEC -10\r\n", 28, 0},
        {"SEC 11703\r\n", 28, 0},  // 65536 or more: refused
        {"SEC 11702\r\n", 65531, 0},
        {"sec 10\r\n", 28, 0},
        {"4 40\r\n", 28, 0},
        {"SEC 10\r\nSEC 7\r\n", 39, 0},
        {"SECURITY 7\r\n", 39, 0},
        {"MYSECRET 10", 56, 0},  // no line end at the end of the file
        {"COMSEC 10\r\n", 28, 10},
        {"COM 300\r\nSEC 10\r\n", 56, 44},
        {"  SEC 10\r\n", 56, 0},
        {"SEC\r\n", 28, 0},
        {"SEC x\r\n", 28, 0},
        {"SEC\t\t10\n", 56, 0},
        {"\r\n\r\nSEC 10\r\n\r\n", 56, 0},
        {"SECOND 10 and more\r\n", 56, 0},
        // Only the first 79 characters of a line count.
        {"SEC" + std::string(74, ' ') + "10\r\n", 56, 0},
        {"SEC" + std::string(76, ' ') + "10\r\n", 28, 0},
        {"SEC" + std::string(75, ' ') + "10\r\n", 5, 0},  // "SEC ... 1"
        // Leading zeros are part of the number, however many the line holds.
        {"SEC " + std::string(30, '0') + "10\r\n", 56, 0},
        {"COM -" + std::string(40, '0') + "300\r\n", 28, 212},
        {"OTHER 10\r\n", 28, 0},
    };
    for (const auto& c : cases) {
        paramFile(c.file);
        eVFInit();
        EngineSettings settings;
        LoadEngineParams(settings);
        EXPECT_EQ(param(4), c.param4) << c.file;
        EXPECT_EQ(settings.comValue, c.com) << c.file;
        EXPECT_EQ(settings.passLimit, 9) << c.file;
        EXPECT_EQ(param(41), 3) << c.file;
    }
}

TEST_F(ParamFileTest, EveryOtherParameterKeepsItsDefault) {
    paramFile("SEC 10\r\n");
    eVFInit();
    EngineSettings settings;
    LoadEngineParams(settings);
    for (int32_t id = 1; id <= 46; ++id) {
        int32_t value = 0, def = 0, lo = 0, hi = 0;
        if (eReadParamAll(id, &value, &def, &lo, &hi) != VF_OK) continue;
        if (id == 4 || id == 41) continue;
        EXPECT_EQ(value, def) << id;
    }
}

TEST_F(ParamFileTest, ApplySecFactorUsesUnsignedArithmetic) {
    eVFInit();
    EngineSettings settings;
    settings.param4Base = 28;
    settings.secFactor = 7;
    ApplySecFactor(settings);
    EXPECT_EQ(param(4), 39);
    settings.secFactor = -1;
    ApplySecFactor(settings);
    EXPECT_EQ(param(4), 39);  // refused, unchanged
}

}  // namespace
