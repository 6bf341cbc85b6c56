// Only a text that checks against the system password releases the device; a system password
// that cannot be checked is restored from the text, and nothing else opens it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hosts/core/release_rule.h"

namespace {

using handheld::PromptVerdict;

TEST(ReleaseRuleTest, ReleasesOnlyOnATextThatChecksOrRestores) {
    struct Case {
        const char* name;
        std::optional<std::u16string> answer;
        bool checks;
        bool restores;
        PromptVerdict verdict;
        bool restoreAsked;
    } cases[] = {
        {"no answer", std::nullopt, true, true, PromptVerdict::Locked, false},
        {"checks", u"owner's password", true, true, PromptVerdict::Released, false},
        {"empty text checks (no password)", u"", true, false, PromptVerdict::Released, false},
        {"restores", u"owner's password", false, true, PromptVerdict::Restored, true},
        {"neither", u"someone else's", false, false, PromptVerdict::Locked, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> checked;
        std::vector<std::u16string> restored;
        handheld::SystemPasswordAccess system{[&](const platform::Secret& text) {
                                                  checked.emplace_back(text.view());
                                                  return c.checks;
                                              },
                                              [&](const platform::Secret& text) {
                                                  restored.emplace_back(text.view());
                                                  return c.restores;
                                              }};
        const std::optional<std::u16string> given = c.answer;
        std::optional<platform::Secret> answer;
        if (c.answer) answer.emplace(*c.answer);
        EXPECT_EQ(handheld::JudgePromptAnswer(answer, system), c.verdict);
        if (!given) {
            EXPECT_TRUE(checked.empty());
            EXPECT_TRUE(restored.empty());
            continue;
        }
        // The rule sees the text as returned, and no copy of it is left to the caller.
        EXPECT_EQ(checked, std::vector<std::u16string>{*given});
        EXPECT_EQ(restored, c.restoreAsked ? std::vector<std::u16string>{*given}
                                           : std::vector<std::u16string>{});
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->empty());
    }
}

}  // namespace
