// Pen sample intake: storage, time booking, strokes, turns and the sample store's limit.
#include <gtest/gtest.h>

#include <vector>

#include "engine/capture.h"
#include "engine/state.h"
#include "engine_helpers.h"

using namespace enginetest;
using stylomatch::engine;

namespace {

void open(uint32_t flags = VF_LIVE_FEATURES) {
    ASSERT_EQ(eLiveInit(flags), VF_OK);
}

void feed(const std::vector<PenSample>& v) {
    ASSERT_EQ(eLiveNextSamples(v.data(), static_cast<uint32_t>(v.size())), VF_OK);
}

}  // namespace

TEST(CaptureTest, LiftBetweenStrokesBooksPauseAndStartsStroke) {
    initWith();
    open();
    feed({down(1, 1, 0), down(2, 2, 10), up(20), up(30), down(5, 5, 200), down(6, 6, 210)});
    EXPECT_EQ(stats().downTime, 20u);
    EXPECT_EQ(stats().pauseTime, 190u);
    EXPECT_EQ(stroke().pendingUpTime, 0u);
    EXPECT_EQ(stats().strokeCount, 2u);
    EXPECT_EQ(stats().sumStrokeStartTime, 200u);
    EXPECT_EQ(stats().downSampleCount, 4u);
    EXPECT_EQ(stroke().lastSampleIndex, 5);
    EXPECT_EQ(stroke().lastPointIndex, 4);
    EXPECT_EQ(stats().sumStrokeStartX, 1 + 5);
    // The point list: the first stroke, a separator, the second stroke.
    const stylomatch::Point expected[] = {{1, 1}, {2, 2}, {0, 0}, {5, 5}, {6, 6}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(engine.pointList[i].x, expected[i].x) << i;
        EXPECT_EQ(engine.pointList[i].y, expected[i].y) << i;
    }
    // Stored samples carry the class, not the raw pen state.
    EXPECT_EQ(engine.sampleBuffer[2].penState, stylomatch::kPenUp);
    EXPECT_EQ(engine.sampleBuffer[2].time, 20u);
}

TEST(CaptureTest, LongGapWithoutLiftIsANewStroke) {
    initWith();
    open();
    feed({down(10, 20, 0), down(30, 40, 150)});
    EXPECT_EQ(stats().strokeCount, 2u);
    EXPECT_EQ(stats().pauseTime, 150u);
    EXPECT_EQ(stats().downTime, 0u);
    EXPECT_EQ(stroke().lastPointIndex, 2);
    EXPECT_EQ(engine.pointList[1].x, 0);
    EXPECT_EQ(engine.pointList[1].y, 0);
    EXPECT_EQ(engine.pointList[2].x, 30);
    EXPECT_EQ(engine.pointList[2].y, 40);
}

TEST(CaptureTest, GapOfNinetyNineIsPenDownTime) {
    initWith();
    open();
    feed({down(0, 0, 0), down(1, 1, 99), down(2, 2, 199)});
    EXPECT_EQ(stats().downTime, 99u);
    EXPECT_EQ(stats().pauseTime, 100u);
    EXPECT_EQ(stats().strokeCount, 2u);
}

TEST(CaptureTest, PenStatesByTheirLowTwoBits) {
    struct Case {
        uint8_t state;
        uint8_t cls;
    };
    const Case cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 2}, {5, 1}, {6, 2}, {0xFD, 1}, {0xFF, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(stylomatch::classifyPenState(c.state), c.cls) << int(c.state);
    }
}

TEST(CaptureTest, LiftsBeforeTheFirstContactAreIgnored) {
    initWith();
    open();
    feed({up(0), withState(0, 9, 9, 1), withState(3, 9, 9, 2), withState(6, 9, 9, 3),
          withState(5, 4, 7, 40), down(5, 8, 50)});
    EXPECT_EQ(stroke().lastSampleIndex, 1);
    EXPECT_EQ(stroke().startTime, 40u);
    EXPECT_EQ(stats().firstX, 4);
    EXPECT_EQ(stats().firstY, 7);
    EXPECT_EQ(stats().downSampleCount, 2u);
    EXPECT_EQ(stats().downTime, 10u);
}

TEST(CaptureTest, TimeGoingBackwardsIsALargeUnsignedGap) {
    initWith();
    open();
    feed({down(0, 0, 100), down(1, 1, 90)});
    EXPECT_EQ(stroke().lastGap, 0xFFFFFFF6u);
    EXPECT_EQ(stats().pauseTime, 0xFFFFFFF6u);
    EXPECT_EQ(stats().strokeCount, 2u);
}

TEST(CaptureTest, StoreFullAtSixteenHundredAndOne) {
    initWith();
    open();
    std::vector<PenSample> v = line(0, 0, 1, 0, 1601);
    v.insert(v.begin(), up(0));  // a lift before contact does not count
    EXPECT_EQ(eLiveNextSamples(v.data(), static_cast<uint32_t>(v.size())), VF_INPUT_FULL);
    EXPECT_EQ(stroke().lastSampleIndex, 1599);
    EXPECT_EQ(stats().downSampleCount, 1600u);
    EXPECT_EQ(engine.captureState, stylomatch::kCaptureFull);
    const PenSample more = down(5, 5, 99999);
    EXPECT_EQ(eLiveNextSamples(&more, 1), VF_INPUT_FULL);
    EXPECT_EQ(eLiveNextSamples(nullptr, 0), VF_INPUT_FULL);
    EXPECT_EQ(eLiveEnd(), VF_OK);
}

TEST(CaptureTest, ExactlySixteenHundredFit) {
    initWith();
    open();
    std::vector<PenSample> v = line(0, 0, 1, 0, 1600);
    EXPECT_EQ(eLiveNextSamples(v.data(), 1600), VF_OK);
    EXPECT_EQ(stroke().lastSampleIndex, 1599);
}

TEST(CaptureTest, CountZeroAndClosedCapture) {
    initWith();
    EXPECT_EQ(eLiveNextSamples(nullptr, 0), VF_INPUT_ERROR);  // state 1: nothing open
    open();
    EXPECT_EQ(eLiveNextSamples(nullptr, 0), VF_OK);
    const PenSample s = down(1, 1, 0);
    EXPECT_EQ(eLiveNextSamples(&s, 0), VF_OK);
    EXPECT_EQ(stats().downSampleCount, 0u);
}

TEST(CaptureTest, LiveInitFlags) {
    struct Case {
        uint32_t flags;
        VfStatus result;
        uint8_t liveFlags;
    };
    const Case cases[] = {{0, VF_INPUT_ERROR, 0xEE},
                          {4, VF_INPUT_ERROR, 0xEE},
                          {0x100, VF_INPUT_ERROR, 0xEE},
                          {1, VF_OK, 1},
                          {2, VF_OK, 2},
                          {0x102, VF_OK, 2},
                          {0xFF, VF_OK, 0xFF}};
    for (const Case& c : cases) {
        initWith();
        engine.liveFlags = 0xEE;
        EXPECT_EQ(eLiveInit(c.flags), c.result) << c.flags;
        EXPECT_EQ(engine.liveFlags, c.liveFlags) << c.flags;
        EXPECT_EQ(engine.captureState,
                  c.result == VF_OK ? stylomatch::kCapturing : stylomatch::kCaptureIdle)
            << c.flags;
    }
}

TEST(CaptureTest, LiveInitStartsOverAndClearsTheRecords) {
    initWith();
    open();
    feed(line(5, 5, 1, 1, 20));
    engine.featuresValid = 1;
    open(VF_LIVE_CAPTURE);
    EXPECT_EQ(engine.featuresValid, 0);
    EXPECT_EQ(stats().sumX, 0);
    EXPECT_EQ(stats().downSampleCount, 0u);
    EXPECT_EQ(stroke().lastSampleIndex, 0);
    EXPECT_EQ(stroke().captureStarted, 0);
    EXPECT_EQ(stroke().rotationScale, 1.0);
}

TEST(CaptureTest, TurnAtTheThirdStepOfANewDirection) {
    initWith();
    open();
    // x: 0 1 2 3 (three rising steps), 3 (a zero step counts as rising), 2 1 0 (falling).
    const int32_t xs[] = {0, 1, 2, 3, 3, 2, 1, 0};
    std::vector<PenSample> v;
    for (int i = 0; i < 8; ++i)
        v.push_back(down(xs[i], 0, i * 10));
    feed(v);
    EXPECT_EQ(stats().xTurnCount, 1u);
    EXPECT_EQ(stats().sumXAtXTurn, 0);
    EXPECT_EQ(stats().sumTimeAtXTurn, 70u);
    EXPECT_EQ(stats().yTurnCount, 0u);
}

TEST(CaptureTest, TurnDetectionCases) {
    struct Case {
        const char* name;
        std::vector<int32_t> xs;
        uint32_t turnLength;
        uint32_t turns;
        int32_t sumXAtTurns;
    };
    const Case cases[] = {
        {"short reversal is forgotten", {0, 1, 2, 3, 2, 3, 4, 5}, 3, 0, 0},
        {"down then up", {9, 8, 7, 6, 6, 7, 8}, 3, 1, 8},
        {"zigzag of runs 3", {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}, 3, 2, 0 + 3},
        {"second turn needs the other run cleared", {0, 1, 2, 3, 2, 1, 0, -1, -2}, 3, 1, 0},
        {"run length 2", {0, 1, 2, 1, 0}, 2, 1, 0},
        {"run length 4 not reached", {0, 1, 2, 3, 4, 3, 2, 1}, 4, 0, 0},
    };
    for (const Case& c : cases) {
        initWith({{12, c.turnLength}});
        open();
        std::vector<PenSample> v;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            v.push_back(down(c.xs[i], 0, static_cast<uint32_t>(i * 10)));
        }
        feed(v);
        EXPECT_EQ(stats().xTurnCount, c.turns) << c.name;
        EXPECT_EQ(stats().sumXAtXTurn, c.sumXAtTurns) << c.name;
    }
}

TEST(CaptureTest, VerticalTurnsSumTheXPosition) {
    initWith();
    open();
    const int32_t ys[] = {0, 1, 2, 3, 2, 1, 0};
    std::vector<PenSample> v;
    for (int i = 0; i < 7; ++i)
        v.push_back(down(100 + i, ys[i], i * 10));
    feed(v);
    EXPECT_EQ(stats().yTurnCount, 1u);
    EXPECT_EQ(stats().sumXAtYTurn, 106);
    EXPECT_EQ(stats().sumTimeAtYTurn, 60u);
}

TEST(CaptureTest, RunsRestartWithEachStroke) {
    initWith();
    open();
    // Three rising steps, a lift, then three falling steps: no turn across the lift.
    std::vector<PenSample> v = line(0, 0, 1, 0, 4);
    v.push_back(up(40));
    for (const PenSample& s : line(10, 0, -1, 0, 4, 200))
        v.push_back(s);
    feed(v);
    EXPECT_EQ(stats().xTurnCount, 0u);
    EXPECT_EQ(stats().strokeCount, 2u);
    EXPECT_EQ(stats().sumAbsDx, 6);
}

TEST(CaptureTest, DiagonalStepsOnly) {
    initWith();
    open();
    // (+,+), (+,0), (-,-), (+,-), (0,+)
    feed({down(0, 0, 0), down(2, 3, 10), down(3, 3, 25), down(1, 0, 30), down(2, -4, 40),
          down(2, 1, 50)});
    EXPECT_EQ(stats().diagStepCount, 2u);
    EXPECT_EQ(stats().diagSumDx, 2 + 2);
    EXPECT_EQ(stats().diagSumDy, 3 + 3);
    EXPECT_EQ(stats().diagStepTime, 10u + 5u);
    EXPECT_EQ(stats().sumAbsDx, 2 + 1 + 2 + 1 + 0);
    EXPECT_EQ(stats().sumAbsDy, 3 + 0 + 3 + 4 + 5);
    EXPECT_EQ(stats().prevX, 2);
    EXPECT_EQ(stats().prevY, 1);
    EXPECT_EQ(stats().lastDownTime, 50u);
}

TEST(CaptureTest, ClampedStorageButDirectionsFromTheRawValues) {
    initWith();
    open();
    feed({down(8000, 0, 0), down(9000, -9000, 10)});
    EXPECT_EQ(engine.sampleBuffer[1].x, 8191);
    EXPECT_EQ(engine.sampleBuffer[1].y, -8192);
    EXPECT_EQ(engine.pointList[1].x, 8191);
    EXPECT_EQ(stats().sumX, 8000 + 8191);
    EXPECT_EQ(stats().sumAbsDx, 1000);
    EXPECT_EQ(stats().sumAbsDy, 9000);
    EXPECT_EQ(stats().prevX, 9000);
    EXPECT_EQ(stats().prevY, -9000);
}

TEST(CaptureTest, ExtremeCoordinatesWrapInsteadOfOverflowing) {
    initWith();
    open();
    feed({down(0, 0, 0), down(INT32_MAX, INT32_MIN, 10), down(INT32_MIN, INT32_MAX, 20)});
    // The step from INT32_MAX to INT32_MIN is +1 in 32-bit arithmetic, and abs(INT32_MIN)
    // stays INT32_MIN; a build with overflow checks must not trap on any of it.
    EXPECT_EQ(stats().sumAbsDx, INT32_MIN);      // INT32_MAX + 1
    EXPECT_EQ(stats().sumAbsDy, INT32_MIN + 1);  // abs(INT32_MIN) + abs(-1)
    EXPECT_EQ(stats().sumX, 0 + 8191 - 8192);    // the moments see the clamped values
    EXPECT_EQ(stats().prevX, INT32_MIN);
}
