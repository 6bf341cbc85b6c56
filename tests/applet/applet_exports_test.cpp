// The applet library's surface: a host reaches only the two exports, never the framework,
// the platform or the dialog classes linked into it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/binary_tools.h"

TEST(AppletExportsTest, OnlyCPlAppletAndPromptForPasswd) {
    EXPECT_EQ(scriv::binary::DefinedDynamicSymbols(SCRIVLOCK_SO),
              (std::set<std::string>{"T CPlApplet", "T PromptForPasswd"}));
}
