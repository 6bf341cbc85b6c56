// The device's power as a table of transitions: which request wins, how long the device counts
// as off, and when switching on asks for the power-on password.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "hosts/handheld/power_cycle.h"

namespace {

using handheld::PasswordState;
using handheld::PowerCycle;
using platform::PowerEvent;
using Step = PowerCycle::Step;

TEST(PowerCycleTest, ARebootOutranksAPowerOffAndEachTurnTakesOneRequest) {
    struct Case {
        std::vector<PowerEvent> requests;
        std::vector<bool> schedules;  // whether each request asks for a turn of its own
        Step taken;
    } cases[] = {
        {{PowerEvent::PowerKeyDown}, {false}, Step::None},
        {{PowerEvent::PowerKeyDown, PowerEvent::PowerKeyUp}, {false, true}, Step::SwitchOff},
        {{PowerEvent::PowerKeyUp, PowerEvent::PowerKeyUp}, {true, false}, Step::SwitchOff},
        {{PowerEvent::PowerKeyUp, PowerEvent::Reboot}, {true, false}, Step::Restart},
        {{PowerEvent::Reboot, PowerEvent::PowerKeyUp}, {true, false}, Step::Restart},
        {{PowerEvent::Reboot, PowerEvent::PowerKeyDown}, {true, false}, Step::Restart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "requests: " << c.requests.size()
                                          << ", first: " << static_cast<int>(c.requests[0]));
        PowerCycle power;
        std::vector<bool> schedules;
        for (PowerEvent event : c.requests)
            schedules.push_back(power.Request(event));
        EXPECT_EQ(schedules, c.schedules);
        EXPECT_EQ(power.TakeRequest(), c.taken);
        // Taken means gone: the next turn finds nothing, and the next request asks anew.
        EXPECT_EQ(power.TakeRequest(), Step::None);
        EXPECT_TRUE(power.Request(PowerEvent::PowerKeyUp));
        EXPECT_EQ(power.TakeRequest(), Step::SwitchOff);
        // Deciding is not acting: the device is still on.
        EXPECT_TRUE(power.IsOn());
    }
}

TEST(PowerCycleTest, CountsTheTimeOffOrTheLongerPretendedTime) {
    struct Case {
        uint64_t offAt;
        uint64_t onAt;
        std::optional<uint32_t> pretendMinutes;
        uint64_t offMs;
    } cases[] = {
        {1000, 6000, std::nullopt, 5000},
        {1000, 1000, std::nullopt, 0},
        {0, 5000, 60, 3'600'000},
        {0, 7'200'000, 60, 7'200'000},
        {500, 2500, 0, 2000},
        {0, 10, 0xFFFFFFFFu, 0xFFFFFFFFull * 60000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offAt << " to " << c.onAt);
        PowerCycle power;
        ASSERT_TRUE(power.SwitchOff(c.offAt));
        EXPECT_FALSE(power.IsOn());
        EXPECT_EQ(power.SwitchOn(c.onAt, c.pretendMinutes), std::optional<uint64_t>(c.offMs));
        EXPECT_TRUE(power.IsOn());
    }
}

TEST(PowerCycleTest, SwitchingTwiceChangesNothingTheSecondTime) {
    PowerCycle power;
    EXPECT_EQ(power.SwitchOn(100, 60), std::nullopt);  // on already
    ASSERT_TRUE(power.SwitchOff(1000));
    // A second switch-off must not shorten the time off.
    EXPECT_FALSE(power.SwitchOff(9000));
    EXPECT_EQ(power.SwitchOn(10000, std::nullopt), std::optional<uint64_t>(9000));
    EXPECT_EQ(power.SwitchOn(20000, std::nullopt), std::nullopt);
}

TEST(PowerCycleTest, OneRestartAtATimeAndStartingOverInPlaceRunsTheDevice) {
    PowerCycle power;
    ASSERT_TRUE(power.SwitchOff(0));
    EXPECT_TRUE(power.BeginRestart());
    EXPECT_TRUE(power.Restarting());
    EXPECT_FALSE(power.BeginRestart());
    power.RestartedInPlace();
    EXPECT_FALSE(power.Restarting());
    EXPECT_TRUE(power.IsOn());
    EXPECT_TRUE(power.BeginRestart());
}

TEST(PowerCycleTest, SwitchingOnAsksWhenLockedOrOffForLongerThanTheIdlePeriod) {
    constexpr uint64_t kHour = 3'600'000;
    struct Case {
        bool locked;
        PasswordState password;
        uint64_t offMs;
        uint32_t periodMinutes;
        bool asks;
    } cases[] = {
        {true, PasswordState::Inactive, 0, 60, true},
        {true, PasswordState::Active, 0, 60, true},
        {false, PasswordState::Inactive, 100 * kHour, 60, false},
        {false, PasswordState::Active, kHour, 60, false},  // strictly more than the period
        {false, PasswordState::Active, kHour + 1, 60, true},
        {false, PasswordState::Active, 0, 0, false},
        {false, PasswordState::Active, 1, 0, true},
        {false, PasswordState::Damaged, kHour + 1, 60, true},
        {false, PasswordState::Missing, kHour + 1, 60, true},
        {false, PasswordState::Unknown, kHour + 1, 60, true},
        {false, PasswordState::Damaged, 1000, 60, false},
        {false, PasswordState::Active, 0xFFFFFFFFull * 60000u + 1, 0xFFFFFFFFu, true},
        {false, PasswordState::Active, 0xFFFFFFFFull * 60000u, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "locked " << c.locked << ", state " << static_cast<int>(c.password)
                     << ", off " << c.offMs << " ms, period " << c.periodMinutes);
        EXPECT_EQ(handheld::PromptDueAtPowerOn(c.locked, c.password, c.offMs, c.periodMinutes),
                  c.asks);
    }
}

}  // namespace
