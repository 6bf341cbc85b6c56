#include <gtest/gtest.h>

#include "arguments.h"
#include "lock/param_file.h"

using namespace smcli;

namespace {

const OptionSpec kSpecs[] = {
    {"output", 'o', true}, {"update", 0, false}, {"param", 0, true},
    {"sec", 0, true},      {"frame", 0, true},
};

ParsedArgs parse(std::vector<std::string> args) {
    return ParseArgs(args, kSpecs);
}

TEST(Arguments, OptionsAndPositionals) {
    ParsedArgs a = parse({"-o", "t.tpl", "a.txt", "--param=4=30", "--param", "41=255", "--update",
                          "--", "--not-an-option"});
    ASSERT_TRUE(a.error.empty()) << a.error;
    EXPECT_EQ(a.last("output"), "t.tpl");
    EXPECT_EQ(a.options["param"], (std::vector<std::string>{"4=30", "41=255"}));
    EXPECT_TRUE(a.has("update"));
    EXPECT_EQ(a.positional, (std::vector<std::string>{"a.txt", "--not-an-option"}));
}

TEST(Arguments, UsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},   {{"-x"}, "unknown option -x"},
        {{"--output"}, "needs a value"},           {{"--update=1"}, "takes no value"},
        {{"--bogus=3"}, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        ParsedArgs a = parse(c.args);
        EXPECT_NE(a.error.find(c.message), std::string::npos) << c.args[0] << ": " << a.error;
    }
}

TEST(Arguments, ParamAssignments) {
    const struct {
        const char* text;
        bool ok;
        int32_t id;
        uint32_t value;
    } cases[] = {
        {"4=30", true, 4, 30},
        {"46=2000", true, 46, 2000},
        {"255=0", true, 255, 0},
        {"41=4294967295", true, 41, 4294967295u},
        {"0=1", false, 0, 0},
        {"256=1", false, 0, 0},
        {"4", false, 0, 0},
        {"4=", false, 0, 0},
        {"=4", false, 0, 0},
        {"4=-1", false, 0, 0},
        {"4=4294967296", false, 0, 0},
        {"4=3x", false, 0, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto p = ParseParamAssignment(c.text, error);
        ASSERT_EQ(p.has_value(), c.ok) << c.text;
        if (p) {
            EXPECT_EQ(p->first, c.id) << c.text;
            EXPECT_EQ(p->second, c.value) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(Arguments, EngineSettingsInOrder) {
    ParsedArgs a = parse({"--sec", "7", "--param", "5=30", "--param", "4=40", "--frame", "raw"});
    EngineSettings s;
    std::string error;
    ASSERT_TRUE(ReadEngineSettings(a, s, error)) << error;
    EXPECT_EQ(s.sec, 7);
    EXPECT_EQ(s.frame, scriv::siginput::FrameMode::Raw);
    EXPECT_EQ(s.params, (std::vector<std::pair<int32_t, uint32_t>>{{5, 30}, {4, 40}}));
    for (const char* sec : {"1", "10"}) {
        EngineSettings t;
        EXPECT_TRUE(ReadEngineSettings(parse({"--sec", sec}), t, error)) << sec << error;
        EXPECT_EQ(t.sec, std::stoi(sec));
    }
    for (auto bad : {std::vector<std::string>{"--frame", "screen"},
                     {"--sec", "-1"},
                     {"--sec", "x"},
                     {"--sec", "0"},
                     {"--sec", "11"},
                     {"--sec", "1000"}}) {
        EngineSettings t;
        EXPECT_FALSE(ReadEngineSettings(parse(bad), t, error)) << bad[1];
    }
}

TEST(Arguments, SecScalingAsTheApplet) {
    const struct {
        int sec;
        uint32_t param4;
    } cases[] = {{1, 5}, {5, 28}, {7, 39}, {10, 56}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(scrivlock::ScaledThreshold(c.sec, 28), c.param4) << c.sec;
}

}  // namespace
