// eRetreiveCompressed: origin, separators, scaling into a byte box, thinning passes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/state.h"
#include "stylomatch.h"

using namespace stylomatch;

// Found by lookup from gtest's templates: VfPoint lives in the global namespace.
static bool operator==(const VfPoint& a, const VfPoint& b) {
    return a.x == b.x && a.y == b.y;
}

static std::ostream& operator<<(std::ostream& os, const VfPoint& p) {
    return os << "(" << p.x << "," << p.y << ")";
}

namespace {

constexpr VfPoint kSep{0, 0};

class Compress : public ::testing::Test {
  protected:
    void SetUp() override { eVFInit(); }
    void TearDown() override { eVFInit(); }

    // The point list as a capture leaves it; (0, 0) separates strokes.
    static void hold(const std::vector<Point>& points) {
        for (size_t i = 0; i < points.size(); ++i)
            engine.pointList[i] = points[i];
        engine.strokeState.lastPointIndex = static_cast<int32_t>(points.size()) - 1;
    }

    static std::vector<VfPoint> compress(uint32_t capacity = 800, uint32_t* scaleInOut = nullptr) {
        std::vector<VfPoint> out(capacity + 4, VfPoint{0xDEAD, 0xBEEF});
        uint32_t count = capacity;
        uint32_t scale = scaleInOut ? *scaleInOut : 100;
        EXPECT_EQ(eRetreiveCompressed(out.data(), &count, &scale), VF_OK);
        for (size_t i = count; i < out.size(); ++i)
            EXPECT_EQ(out[i], (VfPoint{0xDEAD, 0xBEEF}));
        if (scaleInOut) *scaleInOut = scale;
        out.resize(count);
        return out;
    }
};

}  // namespace

TEST_F(Compress, CaptureMovedToTheOriginKeepsSeparatorsAndTheScale) {
    const PenSample samples[] = {
        {1, {}, 10, 20, 0}, {1, {}, 30, 20, 10}, {2, {}, 0, 0, 20}, {1, {}, 10, 25, 300}};
    ASSERT_EQ(ePutRawData(samples, 4, VF_LIVE_CAPTURE), VF_OK);
    uint32_t scale = 100;
    const std::vector<VfPoint> expected = {{1, 0}, {20, 0}, kSep, {0, 5}};
    EXPECT_EQ(compress(800, &scale), expected);
    EXPECT_EQ(scale, 100u);
}

TEST_F(Compress, ScalingIntoTheByteBox) {
    struct Case {
        const char* what;
        uint32_t byteForm;
        std::vector<Point> points;
        std::vector<VfPoint> expected;
        uint32_t scale;
    };
    const Case cases[] = {
        {"extent 510 halves",
         1,
         {{100, 50}, {103, 60}, {610, 150}},
         {{1, 0}, {2, 5}, {255, 50}},
         50},
        {"extent 255 stays",
         1,
         {{100, 50}, {103, 60}, {355, 150}},
         {{1, 0}, {3, 10}, {255, 100}},
         100},
        {"no byte form, no scaling",
         0,
         {{10, 10}, {15, 17}, {1010, 17}},
         {{1, 0}, {5, 7}, {1000, 7}},
         100},
        {"y decides the factor", 1, {{10, 10}, {60, 1030}}, {{1, 0}, {13, 255}}, 25},
    };
    for (const Case& c : cases) {
        eVFInit();
        eSetParam(42, c.byteForm);
        hold(c.points);
        uint32_t scale = 100;
        EXPECT_EQ(compress(800, &scale), c.expected) << c.what;
        EXPECT_EQ(scale, c.scale) << c.what;
    }
}

TEST_F(Compress, ACapacityBelowTheCountCutsTheList) {
    hold({{5, 5}, {6, 6}, {0, 0}, {7, 9}, {8, 8}});
    const std::vector<VfPoint> expected = {{1, 0}, {1, 1}};
    EXPECT_EQ(compress(2), expected);
    uint32_t count = 0;
    uint32_t scale = 100;
    EXPECT_EQ(eRetreiveCompressed(nullptr, &count, &scale), VF_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(eRetreiveCompressed(nullptr, nullptr, &scale), VF_INPUT_ERROR);
}

TEST_F(Compress, ThinningDropsCollinearMiddlesAndKeepsStrokeEnds) {
    eSetParam(13, 1);
    // The second stroke's point sets the box corner at (1, 1).
    hold({{5, 10}, {10, 20}, {15, 30}, {0, 0}, {1, 1}});
    const std::vector<VfPoint> expected = {{4, 9}, {14, 29}, kSep, {1, 0}};
    EXPECT_EQ(compress(), expected);
}

// A bend of about 2.86 at the middle point: kept at threshold 2, dropped at 4.
TEST_F(Compress, FurtherPassesRunWithARisingThresholdUntilTheBudget) {
    struct Case {
        uint32_t threshold, sizeLimit;
        std::vector<VfPoint> expected;
    };
    const Case cases[] = {
        {2, 0, {{1, 0}, {10, 3}, {20, 0}}},   // one pass only
        {2, 15, {{1, 0}, {10, 3}, {20, 0}}},  // budget 3 met after the first pass
        {2, 11, {{1, 0}, {20, 0}}},           // budget 2: a second pass at threshold 4
        {1, 11, {{1, 0}, {20, 0}}},           // passes at 1 and 2 drop nothing, 3 does
        {3, 11, {{1, 0}, {20, 0}}},           // the first pass does it
    };
    for (const Case& c : cases) {
        eVFInit();
        eSetParam(13, c.threshold);
        eSetParam(11, c.sizeLimit);
        hold({{100, 100}, {110, 103}, {120, 100}});
        uint32_t scale = 1000;
        EXPECT_EQ(compress(800, &scale), c.expected) << c.threshold << "/" << c.sizeLimit;
    }
}

TEST_F(Compress, ThinningEndsWhenNothingMoreCanBeDropped) {
    struct Case {
        const char* what;
        uint32_t scale;
        std::vector<Point> points;
        size_t kept;
    };
    const Case cases[] = {
        // Strokes of two points each are irreducible; the budget of 0 is never met.
        {"irreducible strokes", 100, {{1, 1}, {9, 9}, {0, 0}, {3, 4}, {8, 2}, {0, 0}, {5, 5}}, 7},
        // A scale of 0 makes every measure undefined, so nothing is ever dropped.
        {"scale 0", 0, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 4},
    };
    for (const Case& c : cases) {
        eVFInit();
        eSetParam(13, 1);
        eSetParam(11, 4);
        hold(c.points);
        uint32_t scale = c.scale;
        EXPECT_EQ(compress(800, &scale).size(), c.kept) << c.what;
    }
}

TEST_F(Compress, AFullPointListIsReadToItsEnd) {
    std::vector<Point> points;
    for (int i = 0; i < kPointRoom; ++i)
        points.push_back({100 + i, 7 + i % 2});
    hold(points);
    const std::vector<VfPoint> out = compress(kPointRoom);
    ASSERT_EQ(out.size(), static_cast<size_t>(kPointRoom));
    EXPECT_EQ(out.front(), (VfPoint{1, 0}));
    EXPECT_EQ(out.back(), (VfPoint{kPointRoom - 1, 1}));
}
