// eLiveEnd and the preparation of a signature: spread, rotation modes, rotated statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/capture.h"
#include "engine/prepare.h"
#include "engine/state.h"
#include "engine_helpers.h"

using namespace enginetest;
using stylomatch::engine;

namespace {

// Points on y = 0.2 x, one stroke.
std::vector<PenSample> slopedLine(int n = 100) {
    std::vector<PenSample> v;
    for (int i = 0; i < n; ++i)
        v.push_back(down(5 * i, i, static_cast<uint32_t>(10 * i)));
    return v;
}

// Three strokes with lifts between them, roughly a hand-written shape.
std::vector<PenSample> threeStrokes() {
    std::vector<PenSample> v;
    uint32_t t = 0;
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < 40; ++i, t += 10) {
            v.push_back(down(100 * s + 3 * i, static_cast<int32_t>(40 * std::sin(i * 0.3)) + s, t));
        }
        v.push_back(up(t));
        t += 150;
    }
    return v;
}

void openAndFeed(const std::vector<PenSample>& v, uint32_t flags = VF_LIVE_FEATURES) {
    ASSERT_EQ(eLiveInit(flags), VF_OK);
    ASSERT_EQ(eLiveNextSamples(v.data(), static_cast<uint32_t>(v.size())), VF_OK);
}

}  // namespace

TEST(PrepareTest, StatusCodesOfLiveEnd) {
    initWith();
    EXPECT_EQ(eLiveEnd(), VF_INPUT_ERROR) << "no capture open";
    ASSERT_EQ(capture(slopedLine()), VF_OK);
    EXPECT_EQ(engine.featuresValid, 1);
    EXPECT_EQ(engine.captureState, stylomatch::kCaptureIdle);
    EXPECT_EQ(eLiveEnd(), VF_INPUT_ERROR) << "second eLiveEnd";
    EXPECT_EQ(engine.featuresValid, 1);
}

TEST(PrepareTest, CaptureOnlyComputesNothing) {
    initWith();
    EXPECT_EQ(capture(slopedLine(), VF_LIVE_CAPTURE), VF_OK);
    EXPECT_EQ(engine.featuresValid, 0);
    // Only the first contact books its moments; the point list is as intake built it.
    EXPECT_EQ(stats().sumX, 0);
    EXPECT_EQ(stats().sumAbsDx, 0);
    EXPECT_EQ(stroke().lastPointIndex, 99);
    EXPECT_EQ(engine.pointList[99].x, 495);
}

TEST(PrepareTest, OnlyLiftsFailInEveryMode) {
    for (uint32_t mode : {0u, 1u, 2u, 3u, 4u, 7u}) {
        initWith({{10, mode}});
        // An earlier capture leaves its samples in the store ...
        ASSERT_EQ(capture(slopedLine()), VF_OK);
        // ... which a capture of lifts alone must not pick up.
        EXPECT_EQ(capture({up(0), up(10), withState(0, 5, 5, 20)}), VF_BAD_FEATURE_DATA) << mode;
        EXPECT_EQ(engine.featuresValid, 0) << mode;
        for (int32_t f : engine.features)
            EXPECT_EQ(f, 0) << mode;
        EXPECT_EQ(engine.captureState, stylomatch::kCaptureIdle);
    }
}

TEST(PrepareTest, SpreadUsesSampleVariancesAndPopulationCovariance) {
    initWith();
    openAndFeed({down(0, 0, 0), down(2, 1, 10), down(4, 5, 20)});
    stylomatch::computeSpread();
    // x: 0 2 4, mean 2, squares about the mean 8; y: 0 1 5, mean 2, squares 14.
    EXPECT_DOUBLE_EQ(stats().varX, 4.0);
    EXPECT_DOUBLE_EQ(stats().varY, 7.0);
    // sum xy = 22, sums 6 and 6: 22/3 - 36/9.
    EXPECT_DOUBLE_EQ(engine.covXY, 22.0 / 3.0 - 36.0 / 9.0);
}

TEST(PrepareTest, ModeOneSlopeIsTheRegressionSlopeScaledByNMinusOneOverN) {
    initWith({{10, 1}});
    openAndFeed(slopedLine());
    stylomatch::computeSpread();
    stylomatch::computeRotation();
    EXPECT_NEAR(stroke().rotationSlope, 0.2 * 99.0 / 100.0, 1e-12);
    EXPECT_NEAR(stroke().rotationScale, std::sqrt(std::pow(0.198, 2) + 1.0), 1e-12);
    // The mixed divisors make a perfect line correlate at (n - 1) / n.
    EXPECT_NEAR(engine.corrXY, 0.99, 1e-12);
}

TEST(PrepareTest, ModeOneTurnsTheLineOntoTheXAxis) {
    initWith({{10, 1}});
    ASSERT_EQ(capture(slopedLine()), VF_OK);
    for (int i = 0; i < 100; ++i) {
        EXPECT_LE(std::abs(engine.sampleBuffer[i].y), 1) << i;
    }
    EXPECT_NEAR(engine.sampleBuffer[99].x, std::hypot(495.0, 99.0), 1.0);
    EXPECT_LT(std::abs(stats().varY), stats().varX * 1e-3);
}

TEST(PrepareTest, ModeTwoTurnsTheMainAxisOntoTheDiagonal) {
    initWith({{10, 2}});
    openAndFeed(slopedLine());
    stylomatch::computeSpread();
    stylomatch::computeRotation();
    const double k = stroke().rotationSlope;
    EXPECT_NEAR(k, -2.0 / 3.0, 0.01);  // tan(45 deg - atan 0.2) with the opposite sign

    ASSERT_EQ(capture(slopedLine()), VF_OK);
    for (int i = 0; i < 100; ++i) {
        EXPECT_LE(std::abs(engine.sampleBuffer[i].x - engine.sampleBuffer[i].y), 2) << i;
    }
    EXPECT_NEAR(stats().varX / stats().varY, 1.0, 0.05);
    const double n = stats().downSampleCount;
    const double cov = stats().sumXY / n - double(stats().sumX) * double(stats().sumY) / (n * n);
    EXPECT_GT(cov, 0.0);
    // The rotation is spent: back at its reset values, the point list emptied.
    EXPECT_EQ(stroke().rotationSlope, 0.0);
    EXPECT_EQ(stroke().rotationScale, 1.0);
    EXPECT_EQ(stroke().lastPointIndex, 0);
}

TEST(PrepareTest, ModeZeroComputesTheRotationButKeepsTheSamples) {
    initWith({{10, 0}, {41, 128}});
    openAndFeed(slopedLine());
    EXPECT_EQ(eLiveEnd(), VF_OK);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(engine.sampleBuffer[i].x, 5 * i);
        EXPECT_EQ(engine.sampleBuffer[i].y, i);
    }
    EXPECT_NE(stroke().rotationSlope, 0.0);
    EXPECT_NEAR(stroke().rotationSlope, -2.0 / 3.0, 0.01);
    char line[64];
    std::snprintf(line, sizeof line, "M         %12f\r\n", stroke().rotationSlope);
    EXPECT_NE(drainTrace().find(line), std::string::npos) << line;
}

TEST(PrepareTest, ZeroCorrelationPerMode) {
    // (0,0) (2,0) (1,1) (1,-1): covariance exactly 0.
    const std::vector<PenSample> cross = {down(0, 0, 0), down(2, 0, 10), down(1, 1, 20),
                                          down(1, -1, 30)};
    struct Case {
        uint32_t mode;
        double slope;
    };
    for (const Case& c : {Case{0, 0.0}, Case{1, 0.0}, Case{2, 0.0}, Case{4, 1.0}}) {
        initWith({{10, c.mode}});
        openAndFeed(cross);
        stylomatch::computeSpread();
        stylomatch::computeRotation();
        EXPECT_EQ(engine.corrXY, 0.0) << c.mode;
        EXPECT_EQ(stroke().rotationSlope, c.slope) << c.mode;
        EXPECT_EQ(stroke().rotationScale, 1.0) << c.mode;
    }
    // Mode 4 then turns by slope 1 without scaling: x' = y + x, y' = y - x.
    initWith({{10, 4}});
    ASSERT_EQ(capture(cross), VF_OK);
    const int32_t expected[4][2] = {{0, 0}, {2, -2}, {2, 0}, {0, -2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(engine.sampleBuffer[i].x, expected[i][0]) << i;
        EXPECT_EQ(engine.sampleBuffer[i].y, expected[i][1]) << i;
    }
}

TEST(PrepareTest, ModeFourAgreesWithModeTwoOnALine) {
    double slopes[2];
    for (uint32_t mode : {2u, 4u}) {
        initWith({{10, mode}});
        openAndFeed(slopedLine());
        stylomatch::computeSpread();
        stylomatch::computeRotation();
        slopes[mode / 2 - 1] = stroke().rotationSlope;
    }
    EXPECT_NEAR(slopes[0], slopes[1], 1e-6);
}

TEST(PrepareTest, ModeThreeSlopeSolvesItsCubic) {
    struct Case {
        double varX, varY, cov;
    };
    // One real root (closed form): correlations of both signs, narrow to wide spreads.
    // Three real roots (the search from the local minimum): a tall, negatively correlated
    // spread.
    const Case cases[] = {{100, 4, 19.8}, {100, 100, 30}, {4, 100, -10}, {50, 60, 0.5}, {1, 1, 0.9},
                          {10, 1, -3},    {4, 100, -18},  {1, 4, -1.8},  {1, 100, -9.9}};
    for (const Case& c : cases) {
        initWith({{10, 3}});
        engine.signatureStats.varX = c.varX;
        engine.signatureStats.varY = c.varY;
        engine.covXY = c.cov;
        stylomatch::computeRotation();
        const double rho = engine.corrXY;
        const double q = std::sqrt(c.varX / c.varY);
        const double s = stroke().rotationSlope;
        auto f = [&](double v) {
            return 2 * q * v * v * v - (2 * rho + q) * v * v + 2 * (rho + q) * v -
                   (1 / q + 2 * rho);
        };
        ASSERT_TRUE(std::isfinite(s)) << c.varX << " " << c.varY;
        // Either close to a root or a sign change within the last step of the search.
        const bool nearRoot = std::fabs(f(s)) < 0.05 || f(s) * f(s - 0.03) <= 0.0;
        EXPECT_LT(std::fabs(s), 100.0) << "the search ran into its bound";
        EXPECT_TRUE(nearRoot) << c.varX << " " << c.varY << " " << c.cov << " slope " << s;
        EXPECT_DOUBLE_EQ(stroke().rotationScale, std::sqrt(s * s + 1.0));
    }
}

TEST(PrepareTest, DegenerateSpreadEndsEveryModeDeterministically) {
    // One sample: the variances are 0/0. Every mode must finish and give the same result
    // twice in a row.
    for (uint32_t mode : {0u, 1u, 2u, 3u, 4u, 9u}) {
        int32_t first[13];
        for (int round = 0; round < 2; ++round) {
            initWith({{10, mode}});
            ASSERT_EQ(capture({down(7, 9, 0)}), VF_OK) << mode;
            if (round == 0) {
                std::copy(engine.features, engine.features + 13, first);
            } else {
                for (int i = 0; i < 13; ++i)
                    EXPECT_EQ(engine.features[i], first[i]) << mode;
            }
        }
    }
    // A flat stroke (varY = 0) and a vertical one (varX = 0) likewise finish.
    for (uint32_t mode : {0u, 1u, 2u, 3u, 4u}) {
        initWith({{10, mode}});
        EXPECT_EQ(capture(line(0, 0, 1, 0, 50)), VF_OK) << mode;
        initWith({{10, mode}});
        EXPECT_EQ(capture(line(0, 0, 0, 1, 50)), VF_OK) << mode;
    }
}

TEST(PrepareTest, InertModeKeepsCoordinatesAndCorrelation) {
    initWith({{10, 2}});
    ASSERT_EQ(capture(slopedLine()), VF_OK);
    const double previousCorr = engine.corrXY;
    ASSERT_NEAR(previousCorr, 0.99, 1e-9);

    initWith({{10, 7}});
    openAndFeed({down(-1, 4, 0), down(-2, 3, 10), down(-2, 9, 20)});  // sumX = -5
    ASSERT_EQ(eLiveEnd(), VF_OK);
    EXPECT_EQ(engine.sampleBuffer[0].x, -1);
    EXPECT_EQ(engine.sampleBuffer[2].y, 9);
    EXPECT_EQ(stats().sumX, -4);  // trunc(-5 + 0.5)
    EXPECT_EQ(stats().sumY, 16);
    EXPECT_EQ(engine.corrXY, previousCorr);
}

TEST(PrepareTest, RotatedCoordinatesRoundHalfAwayFromZero) {
    initWith();
    openAndFeed({down(3, -3, 0), down(-3, 3, 10), down(1, -1, 20), down(5, 0, 30)});
    engine.strokeState.rotationSlope = 0.0;
    engine.strokeState.rotationScale = 2.0;
    stylomatch::rotateSamples();
    const int32_t expected[4][2] = {{2, -2}, {-2, 2}, {1, -1}, {3, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(engine.sampleBuffer[i].x, expected[i][0]) << i;
        EXPECT_EQ(engine.sampleBuffer[i].y, expected[i][1]) << i;
    }
}

TEST(PrepareTest, RecomputedSumsUseTheValuesFromBeforeTheStep) {
    initWith();
    openAndFeed({down(0, 0, 0)});
    stylomatch::SignatureStats& s = engine.signatureStats;
    s.sumX = 10;
    s.sumY = 20;
    s.sumStrokeStartX = -10;
    s.sumStrokeStartY = 0;
    s.sumXX = 8;
    s.sumYY = 4;
    s.sumXY = 2;
    s.varX = 3;
    s.varY = 5;
    engine.covXY = 1;
    engine.strokeState.rotationSlope = 1.0;
    engine.strokeState.rotationScale = 2.0;
    stylomatch::recomputeStats();
    EXPECT_EQ(s.sumX, 15);             // (20 + 10) / 2 + 0.5
    EXPECT_EQ(s.sumY, 5);              // (20 - 10) / 2 + 0.5, not from the new sumX
    EXPECT_EQ(s.sumStrokeStartX, -4);  // -5 + 0.5 truncates toward zero
    EXPECT_EQ(s.sumStrokeStartY, 5);   // 10 / 2 + 0.5
    EXPECT_DOUBLE_EQ(s.sumXX, (4 + 4 + 8) / 4.0);
    EXPECT_DOUBLE_EQ(s.sumYY, (4 - 4 + 8) / 4.0);
    EXPECT_DOUBLE_EQ(s.sumXY, (2 * 2 - (8 - 4)) / 4.0);
    EXPECT_DOUBLE_EQ(s.varX, (5 + 3 + 2) / 4.0);
    EXPECT_DOUBLE_EQ(s.varY, (3 + (5 - 2)) / 4.0);
    // The one stored sample was walked again.
    EXPECT_EQ(s.downSampleCount, 1u);
    EXPECT_EQ(stroke().captureStarted, 1);
}

TEST(PrepareTest, RebuiltStatisticsMatchAnUnrotatedCaptureOfTheSameShape) {
    // With the inert mode the rebuilt direction statistics must equal what intake
    // gathers in mode 0, while the time statistics keep their intake values.
    initWith({{10, 0}});
    ASSERT_EQ(capture(threeStrokes()), VF_OK);
    const stylomatch::SignatureStats direct = stats();
    const int32_t last = stroke().lastSampleIndex;
    int32_t directFeatures[13];
    std::copy(engine.features, engine.features + 13, directFeatures);
    initWith({{10, 5}});
    ASSERT_EQ(capture(threeStrokes()), VF_OK);
    const stylomatch::SignatureStats rebuilt = stats();
    EXPECT_EQ(rebuilt.sumAbsDx, direct.sumAbsDx);
    EXPECT_EQ(rebuilt.sumAbsDy, direct.sumAbsDy);
    EXPECT_EQ(rebuilt.diagSumDx, direct.diagSumDx);
    EXPECT_EQ(rebuilt.diagStepTime, direct.diagStepTime);
    EXPECT_EQ(rebuilt.xTurnCount, direct.xTurnCount);
    EXPECT_EQ(rebuilt.yTurnCount, direct.yTurnCount);
    EXPECT_EQ(rebuilt.sumTimeAtYTurn, direct.sumTimeAtYTurn);
    EXPECT_EQ(rebuilt.lastDownTime, direct.lastDownTime);
    EXPECT_EQ(rebuilt.strokeCount, 3u);
    EXPECT_EQ(rebuilt.downSampleCount, 120u);
    EXPECT_EQ(rebuilt.pauseTime, direct.pauseTime);
    EXPECT_EQ(stroke().lastSampleIndex, last);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(engine.features[i], directFeatures[i]) << i;
}

TEST(PrepareTest, FullStoreStillPrepares) {
    initWith({{10, 2}});
    ASSERT_EQ(eLiveInit(VF_LIVE_FEATURES), VF_OK);
    std::vector<PenSample> v = line(0, 0, 1, 1, 1700);
    EXPECT_EQ(eLiveNextSamples(v.data(), 1700), VF_INPUT_FULL);
    EXPECT_EQ(eLiveEnd(), VF_OK);
    EXPECT_EQ(stats().downSampleCount, 1600u);
}
