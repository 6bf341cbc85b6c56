// The 13 features: values from hand-made statistics and from simple drawn shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/convert.h"
#include "engine/features.h"
#include "engine/state.h"
#include "engine_helpers.h"

using namespace enginetest;
using stylomatch::engine;

namespace {

// Statistics of a three-stroke signature with turns, diagonal steps and pauses. varX is
// chosen so that feature 7 comes out 228 from the rounded feature 6 (534) but would be
// 227 from the unrounded one (533.988).
stylomatch::SignatureStats fixtureStats() {
    stylomatch::SignatureStats s{};
    s.downSampleCount = 120;
    s.downTime = 1180;
    s.pauseTime = 420;
    s.sumX = 15000;
    s.varX = 2611.25;
    s.varY = 900.25;
    s.sumStrokeStartTime = 700;
    s.diagSumDx = 300;
    s.diagSumDy = 250;
    s.diagStepTime = 400;
    s.sumXAtXTurn = 9000;
    s.sumTimeAtYTurn = 3000;
    s.sumTimeAtXTurn = 5000;
    s.xTurnCount = 6;
    s.yTurnCount = 4;
    s.sumAbsDy = 800;
    s.sumAbsDx = 1400;
    s.strokeCount = 3;
    return s;
}

}  // namespace

TEST(FeaturesTest, FixtureStatisticsGiveTheReferenceValues) {
    eVFInit();
    engine.signatureStats = fixtureStats();
    ASSERT_TRUE(stylomatch::computeFeatures());
    const int32_t expected[13] = {312, 784, 439, 191, 506, 534, 228, 774, 80, 688, 697, 58, 312};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(engine.features[i], expected[i]) << "feature " << i + 1;
}

TEST(FeaturesTest, NoPenDownSampleFailsWithZeros) {
    eVFInit();
    engine.signatureStats = fixtureStats();
    for (int32_t& f : engine.features)
        f = 5;
    engine.signatureStats.downSampleCount = 0;
    EXPECT_FALSE(stylomatch::computeFeatures());
    for (int32_t f : engine.features)
        EXPECT_EQ(f, 0);
}

TEST(FeaturesTest, OneStrokeWithoutTurnsGivesFeatureSix816) {
    initWith();
    ASSERT_EQ(capture(line(0, 0, 3, 1, 30)), VF_OK);
    EXPECT_EQ(stats().strokeCount, 1u);
    EXPECT_EQ(stats().xTurnCount + stats().yTurnCount, 0u);
    EXPECT_EQ(engine.features[5], 816);
}

TEST(FeaturesTest, FiveSecondsPenDownGiveFeatureNine250) {
    initWith();
    ASSERT_EQ(capture(line(0, 0, 2, 1, 501, 0, 10)), VF_OK);
    EXPECT_EQ(stats().downTime, 5000u);
    EXPECT_EQ(engine.features[8], 250);
    // All time is pen-down and there are no turns: feature 10 is the pen-down share alone.
    EXPECT_EQ(engine.features[9], 499);
}

TEST(FeaturesTest, DiagonalStepsOnly) {
    initWith();
    // Steps of (+2, +1) and (-1, -3): all diagonal.
    std::vector<PenSample> v;
    int32_t x = 0, y = 0;
    for (int i = 0; i < 40; ++i) {
        v.push_back(down(x, y, static_cast<uint32_t>(10 * i)));
        if (i % 2 == 0) {
            x += 2;
            y += 1;
        } else {
            x -= 1;
            y -= 3;
        }
    }
    ASSERT_EQ(capture(v), VF_OK);
    const double dy = stats().sumAbsDy;
    EXPECT_EQ(stats().diagSumDy, stats().sumAbsDy);
    EXPECT_EQ(engine.features[0], static_cast<int32_t>(999.0 * dy / (dy + 1.0) + 0.5));
    EXPECT_EQ(engine.features[0], 986);  // 999 * 77 / 78
    EXPECT_EQ(engine.features[1], 0);
    // Every step diagonal: feature 13 is 0 * x / 0, not a number, stored as 0.
    EXPECT_EQ(stats().downTime, stats().diagStepTime);
    EXPECT_EQ(engine.features[12], 0);
}

TEST(FeaturesTest, StraightHorizontalStroke) {
    initWith({{10, 0}});
    ASSERT_EQ(capture(line(10, 50, 4, 0, 60)), VF_OK);
    EXPECT_EQ(engine.features[0], 0);
    EXPECT_EQ(engine.features[2], 0);
    EXPECT_EQ(engine.features[4], 0);
    EXPECT_EQ(engine.features[1], static_cast<int32_t>(999.0 * 236 / 237 + 0.5));
}

TEST(FeaturesTest, UndefinedValuesAreStoredDeterministically) {
    struct Case {
        const char* name;
        void (*tweak)(stylomatch::SignatureStats&);
        int feature;
        int32_t expected;
    };
    const Case cases[] = {
        // sumX 0: 9000 / 0 is +infinity, saturated to the largest value.
        {"feature 8, sumX zero", [](stylomatch::SignatureStats& s) { s.sumX = 0; }, 8, INT32_MAX},
        // Opposite signs: the root of a negative number is not a number.
        {"feature 8, opposite signs", [](stylomatch::SignatureStats& s) { s.sumX = -15000; }, 8, 0},
        // No time at all: 0/0 in features 10 and 11.
        {"feature 10, no time",
         [](stylomatch::SignatureStats& s) {
             s.downTime = 0;
             s.pauseTime = 0;
         },
         10, 0},
        // Negative variance (rounding on a degenerate rotation): root not a number.
        {"feature 4, negative variance", [](stylomatch::SignatureStats& s) { s.varX = -1.0; }, 4,
         0},
        // Diagonal time equal to pen-down time with non-diagonal travel left: +infinity.
        {"feature 13, infinite", [](stylomatch::SignatureStats& s) { s.diagStepTime = 1180; }, 13,
         INT32_MAX},
        // Diagonal time above pen-down time: -infinity is out of reach, a large negative is not.
        {"feature 13, negative", [](stylomatch::SignatureStats& s) { s.diagStepTime = 1181; }, 13,
         -243374},
    };
    for (const Case& c : cases) {
        eVFInit();
        engine.signatureStats = fixtureStats();
        c.tweak(engine.signatureStats);
        ASSERT_TRUE(stylomatch::computeFeatures()) << c.name;
        EXPECT_EQ(engine.features[c.feature - 1], c.expected) << c.name;
    }
}

TEST(FeaturesTest, IntegerSumsWrapInsteadOfOverflowing) {
    eVFInit();
    engine.signatureStats = fixtureStats();
    engine.signatureStats.sumAbsDx = INT32_MAX;
    engine.signatureStats.diagSumDx = -1;
    engine.signatureStats.sumAbsDy = 1;
    // Feature 2 takes sumAbsDx - diagSumDx in 32 bits: INT32_MIN; feature 12 adds 1 in
    // 32 bits. Neither may trap.
    ASSERT_TRUE(stylomatch::computeFeatures());
    EXPECT_EQ(engine.features[1],
              stylomatch::roundToInt32((static_cast<double>(INT32_MIN) * 999.0) / 2147483648.0));
}
