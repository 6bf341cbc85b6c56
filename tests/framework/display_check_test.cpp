// A program that opens windows and finds no display says so instead of letting Qt abort it.
#include "framework/display_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

struct Environment {
    const char* display;  // null: unset
    const char* wayland;
};

void Apply(const Environment& env) {
    unsetenv("WAYLAND_SOCKET");
    if (env.display)
        setenv("DISPLAY", env.display, 1);
    else
        unsetenv("DISPLAY");
    if (env.wayland)
        setenv("WAYLAND_DISPLAY", env.wayland, 1);
    else
        unsetenv("WAYLAND_DISPLAY");
}

class DisplayCheckTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            if (const char* value = std::getenv(name)) saved_[name] = value;
    }
    void TearDown() override {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            auto it = saved_.find(name);
            if (it != saved_.end())
                setenv(name, it->second.c_str(), 1);
            else
                unsetenv(name);
        }
    }
    std::map<std::string, std::string> saved_;
};

TEST_F(DisplayCheckTest, OnlyAnX11OrWaylandPlatformWithoutItsDisplayIsMissingOne) {
    struct Case {
        Environment env;
        const char* platform;
        const char* missing;  // a part of the reason; null: the display is there
    };
    const Case cases[] = {
        {{nullptr, nullptr}, "", "DISPLAY is not set (nor WAYLAND_DISPLAY)"},
        {{"", ""}, "", "DISPLAY is not set"},  // set but empty is not a display
        {{":0", nullptr}, "", nullptr},
        {{nullptr, "wayland-0"}, "", nullptr},
        {{nullptr, "wayland-0"}, "xcb", "the Qt platform is xcb and DISPLAY is not set"},
        {{":0", nullptr}, "wayland", "WAYLAND_DISPLAY is not set"},
        {{":0", nullptr}, "wayland;xcb", nullptr},  // Qt falls back to the next
        {{nullptr, nullptr}, "xcb:nograb", "the Qt platform is xcb"},
        {{nullptr, nullptr}, "offscreen", nullptr},
        {{nullptr, nullptr}, "vnc:size=800x600", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.env.display ? c.env.display : "(unset)") << " / "
                     << (c.env.wayland ? c.env.wayland : "(unset)") << " / '" << c.platform << "'");
        Apply(c.env);
        const std::string missing = framework::MissingDisplay(c.platform);
        if (c.missing) {
            EXPECT_NE(missing.find(c.missing), std::string::npos) << missing;
            EXPECT_EQ(missing.rfind("no display: ", 0), 0u) << missing;
        } else {
            EXPECT_EQ(missing, "");
        }
    }
}

TEST_F(DisplayCheckTest, ThePlatformOnTheCommandLineOutranksTheEnvironment) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    char program[] = "program", flag[] = "-platform", name[] = "offscreen", other[] = "--zoom";
    char* withFlag[] = {program, other, flag, name, nullptr};
    char* without[] = {program, other, nullptr};
    char* danglingFlag[] = {program, flag, nullptr};
    EXPECT_EQ(framework::QtPlatformOf(4, withFlag), "offscreen");
    EXPECT_EQ(framework::QtPlatformOf(2, without), "xcb");
    EXPECT_EQ(framework::QtPlatformOf(2, danglingFlag), "xcb");
    unsetenv("QT_QPA_PLATFORM");
    EXPECT_EQ(framework::QtPlatformOf(2, without), "");
}

}  // namespace
