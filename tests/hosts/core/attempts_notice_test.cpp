// What the hosts tell the owner about the attempts left and the gate's power-down, for every
// stored count and action.
#include "hosts/core/attempts_notice.h"

#include <gtest/gtest.h>

namespace {

using handheld::LockAction;

TEST(AttemptsNoticeTest, TheTextFollowsTheStoredCountAndNamesTheLastAttemptsAction) {
    const struct {
        std::optional<uint32_t> count;
        LockAction action;
        const char* text;
    } cases[] = {
        {0, LockAction::Decrement, "3 attempts left"},
        {1, LockAction::HardReset, "2 attempts left"},
        {2, LockAction::HardReset, "Last attempt: a failure erases this device"},
        {2, LockAction::Reset, "Last attempt: a failure switches the device off"},
        {2, LockAction::Decrement, "Last attempt: a failure switches the device off"},
        // The action is due: nothing left to count down. A count that cannot be read tells
        // nothing rather than a number that may be wrong.
        {3, LockAction::Decrement, ""},
        {200, LockAction::HardReset, ""},
        {std::nullopt, LockAction::HardReset, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count ? std::to_string(*c.count) : "unreadable");
        EXPECT_EQ(AttemptsNoticeText(c.count, c.action, handheld::kHandheldWords).toStdString(),
                  c.text);
    }
}

TEST(AttemptsNoticeTest, TheGatesDarkScreenSaysWhyAndHowToGoOn) {
    const QString reset = handheld::GateOffReason(true, LockAction::Reset, false);
    EXPECT_TRUE(reset.startsWith("Three wrong attempts in a row switched the device off."));
    EXPECT_TRUE(reset.contains("three new attempts"));
    EXPECT_FALSE(reset.contains("Password"));
    const QString decrement = handheld::GateOffReason(true, LockAction::Decrement, true);
    EXPECT_TRUE(decrement.contains("each wrong attempt switches it off again"));
    EXPECT_TRUE(decrement.contains("\"Password\""));
    EXPECT_TRUE(handheld::GateOffReason(false, LockAction::Reset, true)
                    .contains("the last attempt could not be recorded"));
}

}  // namespace
