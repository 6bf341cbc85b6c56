// What a false rejection rate means at the gate: the closed forms, and the gate's own
// counting rule played out attempt by attempt against them.
#include <gtest/gtest.h>

#include <random>

#include "tools/stylomatch/lockout_odds.h"

using namespace smcli;

namespace {

TEST(LockoutOdds, ClosedFormsPerFailAction) {
    struct Case {
        double frr;
        double perUnlock;
        std::optional<double> reset, decrement;
    };
    const Case cases[] = {
        {0.0, 0.0, std::nullopt, std::nullopt},  // no rejection seen: no figure, not infinity
        {0.2, 0.008, 124.0, 100.0},
        {0.33, 0.035937, 0.964063 / 0.035937, 0.67 / 0.035937},
        {1.0, 1.0, 0.0, 0.0},  // every unlock locks out, back to back
    };
    for (const Case& c : cases) {
        const LockoutOdds odds = LockoutFromRejectionRate(c.frr);
        EXPECT_NEAR(odds.perUnlock, c.perUnlock, 1e-12) << c.frr;
        ASSERT_EQ(odds.betweenWithReset.has_value(), c.reset.has_value()) << c.frr;
        ASSERT_EQ(odds.betweenWithDecrement.has_value(), c.decrement.has_value()) << c.frr;
        if (c.reset) {
            EXPECT_NEAR(*odds.betweenWithReset, *c.reset, 1e-9) << c.frr;
        }
        if (c.decrement) {
            EXPECT_NEAR(*odds.betweenWithDecrement, *c.decrement, 1e-9) << c.frr;
        }
    }
}

// The gate: a pass stores 0; a failure stores count + 1, and at 3 the action stores 2
// (decrement) or 0 (reset) and ends the unlock.
struct Played {
    long passes = 0, lockouts = 0;
};

Played playGate(double frr, bool decrement, long unlocks, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::bernoulli_distribution fails(frr);
    Played p;
    int count = 0;
    for (long u = 0; u < unlocks; ++u) {
        for (;;) {
            if (!fails(rng)) {
                count = 0;
                ++p.passes;
                break;
            }
            if (++count >= kAttemptsPerUnlock) {
                count = decrement ? count - 1 : 0;
                ++p.lockouts;
                break;
            }
        }
    }
    return p;
}

TEST(LockoutOdds, MatchesTheGatesCountingPlayedOut) {
    for (double frr : {0.2, 0.33, 0.6}) {
        for (bool decrement : {false, true}) {
            const Played p = playGate(frr, decrement, 2'000'000, 12);
            ASSERT_GT(p.lockouts, 1000) << frr;
            const LockoutOdds odds = LockoutFromRejectionRate(frr);
            const double expected = decrement ? *odds.betweenWithDecrement : *odds.betweenWithReset;
            EXPECT_NEAR(double(p.passes) / p.lockouts, expected, 0.03 * expected)
                << "FRR " << frr << (decrement ? " decrement" : " reset");
        }
    }
}

}  // namespace
