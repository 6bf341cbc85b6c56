#include <gtest/gtest.h>

#include "tools/stylomatch/equal_error_rate.h"

using namespace smcli;

namespace {

struct EerCase {
    const char* name;
    std::vector<SweepPoint> sweep;
    bool found;
    double rate;
    double setting;
};

TEST(EqualErrorRate, InterpolatesTheCrossing) {
    const EerCase cases[] = {
        // FAR - FRR goes from -30 to +10 between settings 2 and 3: three quarters of the
        // way, where FRR 40 -> 20 and FAR 10 -> 30 both reach 25 %.
        {"between settings", {{1, 60, 0}, {2, 40, 10}, {3, 20, 30}, {4, 10, 50}}, true, 25, 2.75},
        {"first interval", {{1, 50, 20}, {2, 30, 40}}, true, 35, 1.75},
        {"exact hit", {{1, 50, 10}, {2, 20, 20}, {3, 10, 40}}, true, 20, 2},
        {"exact hit at the start", {{1, 5, 5}, {2, 1, 9}}, true, 5, 1},
        {"exact hit at the end", {{1, 50, 10}, {2, 30, 30}}, true, 30, 2},
        {"never meets, FAR low", {{1, 80, 0}, {2, 50, 1}, {3, 22, 4}}, false, 0, 0},
        {"never meets, FAR high", {{1, 5, 10}, {2, 1, 30}}, false, 0, 0},
        {"empty", {}, false, 0, 0},
    };
    for (const EerCase& c : cases) {
        auto e = FindEqualErrorRate(c.sweep);
        ASSERT_EQ(e.has_value(), c.found) << c.name;
        if (!e) continue;
        EXPECT_NEAR(e->rate, c.rate, 1e-9) << c.name;
        EXPECT_NEAR(e->setting, c.setting, 1e-9) << c.name;
    }
}

}  // namespace
