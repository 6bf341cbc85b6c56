// Every capture and feature export refuses to run before the engine is initialised, and
// refuses a null array before it touches anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/state.h"
#include "engine_helpers.h"

using namespace enginetest;
using stylomatch::engine;

namespace {

struct Export {
    const char* name;
    std::function<VfStatus()> call;
};

const PenSample kSample = down(1, 2, 0);
const uint32_t kFeatures[13] = {};
int32_t gOut[13];

const Export kNeedInit[] = {
    {"eLiveInit", [] { return eLiveInit(1); }},
    {"eLiveNextSamples", [] { return eLiveNextSamples(&kSample, 1); }},
    {"eLiveEnd", [] { return eLiveEnd(); }},
    {"ePutRawData", [] { return ePutRawData(&kSample, 1, 1); }},
    {"ePutFeatures", [] { return ePutFeatures(kFeatures); }},
    {"eReturnFeatures", [] { return eReturnFeatures(gOut); }},
};

}  // namespace

TEST(StatusCodesTest, CaptureAndFeatureExportsNeedInit) {
    for (const Export& e : kNeedInit) {
        eVFInit();
        engine.initMarker = 0;  // as loaded, before any eVFInit
        const int32_t state = engine.captureState;
        EXPECT_EQ(e.call(), VF_NOT_INIT) << e.name;
        EXPECT_EQ(engine.captureState, state) << e.name;
        // Any value but 0xA5 counts as uninitialised.
        engine.initMarker = 0xA4;
        EXPECT_EQ(e.call(), VF_NOT_INIT) << e.name;
    }
    eVFInit();
}

TEST(StatusCodesTest, NullArraysAreInputErrorsThatChangeNothing) {
    initWith();
    ASSERT_EQ(capture(line(0, 0, 1, 1, 20)), VF_OK);
    ASSERT_EQ(eLiveInit(1), VF_OK);
    ASSERT_EQ(eLiveNextSamples(&kSample, 1), VF_OK);
    EXPECT_EQ(eLiveNextSamples(nullptr, 5), VF_INPUT_ERROR);
    EXPECT_EQ(ePutRawData(nullptr, 5, 1), VF_INPUT_ERROR);
    EXPECT_EQ(engine.captureState, stylomatch::kCapturing);
    EXPECT_EQ(stats().downSampleCount, 1u);
    // A null array with no samples is simply empty.
    EXPECT_EQ(eLiveNextSamples(nullptr, 0), VF_OK);
    EXPECT_EQ(ePutRawData(nullptr, 0, 1), VF_BAD_FEATURE_DATA);
}

TEST(StatusCodesTest, PutRawData) {
    initWith();
    std::vector<PenSample> v = line(0, 0, 1, 1, 1601);
    engine.featuresValid = 1;
    EXPECT_EQ(ePutRawData(v.data(), 1601, 1), VF_INPUT_ERROR);
    EXPECT_EQ(engine.featuresValid, 1) << "refused before touching any state";
    EXPECT_EQ(ePutRawData(v.data(), 0xFFFFFFFFu, 1), VF_INPUT_ERROR);
    EXPECT_EQ(ePutRawData(v.data(), 1600, 4), VF_INPUT_ERROR) << "eLiveInit refused the flags";
    EXPECT_EQ(ePutRawData(v.data(), 1600, 1), VF_OK);
    EXPECT_EQ(stroke().lastSampleIndex, 1599);
    EXPECT_EQ(engine.featuresValid, 1);
    EXPECT_EQ(engine.captureState, stylomatch::kCaptureIdle);
    EXPECT_EQ(ePutRawData(v.data(), 10, 2), VF_OK);
    EXPECT_EQ(engine.featuresValid, 0);
    EXPECT_EQ(ePutRawData(v.data(), 0, 1), VF_BAD_FEATURE_DATA);
}

TEST(StatusCodesTest, CaptureStateTransitions) {
    initWith();
    EXPECT_EQ(engine.captureState, stylomatch::kCaptureIdle);
    EXPECT_EQ(eLiveNextSamples(&kSample, 1), VF_INPUT_ERROR);
    EXPECT_EQ(eLiveEnd(), VF_INPUT_ERROR);
    ASSERT_EQ(eLiveInit(1), VF_OK);
    EXPECT_EQ(engine.captureState, stylomatch::kCapturing);
    ASSERT_EQ(eLiveInit(3), VF_OK);  // starts over from capturing
    EXPECT_EQ(engine.captureState, stylomatch::kCapturing);
    EXPECT_EQ(eVFInit(), VF_OK);
    EXPECT_EQ(engine.captureState, stylomatch::kCaptureIdle);
}
