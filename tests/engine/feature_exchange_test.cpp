// Loading and reading a feature vector directly.
#include <gtest/gtest.h>

#include <vector>

#include "engine/state.h"
#include "engine_helpers.h"

using namespace enginetest;
using stylomatch::engine;

namespace {

std::vector<uint32_t> filled(uint32_t v) {
    return std::vector<uint32_t>(13, v);
}

}  // namespace

TEST(FeatureExchangeTest, InputRange) {
    struct Case {
        const char* name;
        int index;  // the value replaced, or -1
        uint32_t value;
        VfStatus result;
    };
    const Case cases[] = {
        {"all 998", -1, 0, VF_OK},
        {"one 999", 4, 999, VF_BAD_FEATURE_DATA},
        {"negative is large unsigned", 0, 0xFFFFFFFFu, VF_BAD_FEATURE_DATA},
        {"zero", 12, 0, VF_OK},
        {"last 1000", 12, 1000, VF_BAD_FEATURE_DATA},
    };
    for (const Case& c : cases) {
        eVFInit();
        std::vector<uint32_t> v = filled(998);
        if (c.index >= 0) v[c.index] = c.value;
        EXPECT_EQ(ePutFeatures(v.data()), c.result) << c.name;
        EXPECT_EQ(engine.featuresValid, c.result == VF_OK ? 1 : 0) << c.name;
        int32_t out[13];
        EXPECT_EQ(eReturnFeatures(out), c.result == VF_OK ? VF_OK : VF_BAD_FEATURE_DATA) << c.name;
    }
}

TEST(FeatureExchangeTest, RefusedValueKeepsTheEarlierOnesReplaced) {
    eVFInit();
    ASSERT_EQ(ePutFeatures(filled(100).data()), VF_OK);
    std::vector<uint32_t> v = filled(7);
    v[5] = 999;
    EXPECT_EQ(ePutFeatures(v.data()), VF_BAD_FEATURE_DATA);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(engine.features[i], 7) << i;
    for (int i = 5; i < 13; ++i)
        EXPECT_EQ(engine.features[i], 100) << i;
    EXPECT_EQ(engine.featuresValid, 0);
}

TEST(FeatureExchangeTest, OutputIsCappedAt999AndStateUnchanged) {
    eVFInit();
    ASSERT_EQ(ePutFeatures(filled(998).data()), VF_OK);
    const int32_t held[13] = {0, 998, 999, 1000, 1200, -1, INT32_MIN, INT32_MAX, 5, 6, 7, 8, 9};
    std::copy(held, held + 13, engine.features);
    int32_t out[13];
    ASSERT_EQ(eReturnFeatures(out), VF_OK);
    const int32_t expected[13] = {0, 998, 999, 999, 999, 999, 999, 999, 5, 6, 7, 8, 9};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(out[i], expected[i]) << i;
        EXPECT_EQ(engine.features[i], held[i]) << i;  // the decision still sees 1200
    }
    EXPECT_EQ(engine.featuresValid, 1);
    // What comes out may not go back in when it reached 999.
    std::vector<uint32_t> back(out, out + 13);
    EXPECT_EQ(ePutFeatures(back.data()), VF_BAD_FEATURE_DATA);
}

TEST(FeatureExchangeTest, CapturedFeatureNineAbove999IsReportedAs999) {
    initWith();
    // 30 seconds pen-down: feature 9 = 1500.
    ASSERT_EQ(capture(line(0, 0, 1, 1, 1501, 0, 20)), VF_OK);
    ASSERT_EQ(engine.features[8], 1500);
    int32_t out[13];
    ASSERT_EQ(eReturnFeatures(out), VF_OK);
    EXPECT_EQ(out[8], 999);
    EXPECT_EQ(engine.features[8], 1500);
}

TEST(FeatureExchangeTest, NothingHeldAfterInit) {
    eVFInit();
    int32_t out[13] = {42};
    EXPECT_EQ(eReturnFeatures(out), VF_BAD_FEATURE_DATA);
    EXPECT_EQ(out[0], 42);
}

TEST(FeatureExchangeTest, PutDiscardsTheTrace) {
    initWith({{41, 8}});
    ASSERT_EQ(capture(line(0, 0, 1, 1, 20)), VF_OK);
    ASSERT_GT(engine.trace.writeIndex, 0u);
    ASSERT_EQ(ePutFeatures(filled(1).data()), VF_OK);
    EXPECT_EQ(engine.trace.writeIndex, 0u);
    EXPECT_EQ(drainTrace(), "");
}

TEST(FeatureExchangeTest, NullPointersChangeNothing) {
    initWith({{41, 8}});
    ASSERT_EQ(capture(line(0, 0, 1, 1, 20)), VF_OK);
    const uint32_t traceLength = engine.trace.writeIndex;
    EXPECT_EQ(ePutFeatures(nullptr), VF_INPUT_ERROR);
    EXPECT_EQ(eReturnFeatures(nullptr), VF_INPUT_ERROR);
    EXPECT_EQ(engine.featuresValid, 1);
    EXPECT_EQ(engine.trace.writeIndex, traceLength);
}
