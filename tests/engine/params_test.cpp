// The parameter table, the time stamp, the version text and the initialisation marker.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/params.h"
#include "engine/state.h"
#include "engine_helpers.h"

using namespace enginetest;
using stylomatch::engine;

namespace {

struct Row {
    int32_t id, def, min, max;
};

constexpr Row kRows[] = {
    {1, 0, 0, 0},      {2, 15, 10, 25},        {3, 33, 20, 60},   {4, 28, 20, 60},
    {5, 28, 20, 60},   {6, 5, 1, 35},          {7, 9, 1, 9},      {8, 4, 0, 10},
    {9, 0, 0, 0},      {10, 0, 0, 2},          {11, 0, 0, 1000},  {12, 3, 2, 4},
    {13, 0, 0, 35},    {14, 0, 0, 0},          {15, 12, 0, 20},   {16, 12, 0, 20},
    {17, 12, 0, 20},   {18, 11, 0, 20},        {19, 10, 0, 20},   {20, 6, 0, 20},
    {21, 8, 0, 20},    {22, 8, 0, 20},         {23, 14, 0, 20},   {24, 14, 0, 20},
    {25, 9, 0, 20},    {26, 7, 0, 20},         {27, 7, 0, 20},    {28, 52, 0, 200},
    {29, 60, 0, 200},  {30, 68, 0, 200},       {31, 76, 0, 200},  {32, 84, 0, 200},
    {33, 92, 0, 200},  {34, 100, 0, 200},      {35, 108, 0, 200}, {36, 116, 0, 200},
    {37, 124, 0, 200}, {38, 132, 0, 200},      {39, 140, 0, 200}, {40, 148, 0, 200},
    {41, 3, 0, 255},   {42, 0, 0, 1},          {43, 33, 20, 40},  {44, 29, 20, 40},
    {45, 90, 50, 150}, {46, 1300, 1000, 2000},
};

// Simulates a freshly loaded library that has not yet been initialised.
struct Uninitialised {
    Uninitialised() { engine.initMarker = 0; }
    ~Uninitialised() { eVFInit(); }
};

}  // namespace

TEST(ParamsTest, EveryRowHasItsDefaultMinimumAndMaximum) {
    eVFInit();
    for (const Row& r : kRows) {
        int32_t v = -1, d = -1, lo = -1, hi = -1;
        ASSERT_EQ(eReadParamAll(r.id, &v, &d, &lo, &hi), VF_OK) << "id " << r.id;
        EXPECT_EQ(v, r.def) << "id " << r.id;
        EXPECT_EQ(d, r.def) << "id " << r.id;
        EXPECT_EQ(lo, r.min) << "id " << r.id;
        EXPECT_EQ(hi, r.max) << "id " << r.id;
    }
    EXPECT_EQ(engine.paramTable[46].id, 0) << "end row";
}

TEST(ParamsTest, SetParamCases) {
    struct Case {
        int32_t id;
        uint32_t value;
        VfStatus result;
        int32_t readId;    // parameter read back afterwards
        int32_t expected;  // its value then
    };
    const Case cases[] = {
        {10, 4, VF_OK, 10, 4},            // above the advertised maximum: accepted
        {5, 65536, VF_BAD_PARAM, 5, 28},  // too large: unchanged
        {5, 65535, VF_OK, 5, 65535},      // largest accepted value
        {257, 9, VF_OK, 1, 9},            // only the low 8 bits of the id count
        {0, 1, VF_BAD_PARAM, 1, 0},       // the end row is no parameter
        {256, 1, VF_BAD_PARAM, 1, 0},     // low 8 bits 0
        {47, 1, VF_BAD_PARAM, 46, 1300},  // past the table
        {-255, 7, VF_OK, 1, 7},           // 0xFFFFFF01: low byte 1
        {static_cast<int32_t>(0xFFFF0029u), 0, VF_OK, 41, 0},  // any high bits
    };
    for (const Case& c : cases) {
        eVFInit();
        EXPECT_EQ(eSetParam(c.id, c.value), c.result) << "id " << c.id << " value " << c.value;
        int32_t v = -1;
        ASSERT_EQ(eReadParam(c.readId, &v), VF_OK);
        EXPECT_EQ(v, c.expected) << "id " << c.id << " value " << c.value;
    }
}

TEST(ParamsTest, UnknownIdentifiersWriteNothing) {
    eVFInit();
    for (int32_t id : {0, 47, 255, 256, 512}) {
        int32_t v = 77, d = 77, lo = 77, hi = 77;
        EXPECT_EQ(eReadParamAll(id, &v, &d, &lo, &hi), VF_BAD_PARAM) << id;
        EXPECT_EQ(eReadParam(id, &v), VF_BAD_PARAM) << id;
        EXPECT_EQ(v, 77);
        EXPECT_EQ(d, 77);
        EXPECT_EQ(lo, 77);
        EXPECT_EQ(hi, 77);
    }
}

TEST(ParamsTest, InitRestoresDefaultsAndDiscardsState) {
    eVFInit();
    ASSERT_EQ(eSetParam(4, 50), VF_OK);
    ASSERT_EQ(eSetParam(46, 1999), VF_OK);
    ASSERT_EQ(eVFSetTime("20260101120000"), VF_OK);
    ASSERT_EQ(eLiveInit(VF_LIVE_FEATURES), VF_OK);
    engine.featuresValid = 1;
    engine.templateValid = 1;
    ASSERT_EQ(eVFInit(), VF_OK);
    int32_t v = 0;
    eReadParam(4, &v);
    EXPECT_EQ(v, 28);
    eReadParam(46, &v);
    EXPECT_EQ(v, 1300);
    EXPECT_EQ(engine.timeSet, 0);
    EXPECT_EQ(engine.captureState, stylomatch::kCaptureIdle);
    EXPECT_EQ(engine.featuresValid, 0);
    EXPECT_EQ(engine.templateValid, 0);
}

TEST(ParamsTest, InitSeesTheTraceControlInEffectBeforeIt) {
    eVFInit();
    eSetParam(41, 0);
    eVFInit();  // no buffer: parameter 41 was 0 when it ran
    EXPECT_EQ(engine.trace.capacity, 0u);
    EXPECT_EQ(engine.trace.data, nullptr);
    int32_t v = 0;
    eReadParam(41, &v);
    EXPECT_EQ(v, 3);
    eVFInit();  // now the default 3 is in effect
    EXPECT_EQ(engine.trace.capacity, stylomatch::kTraceCapacity);
    EXPECT_NE(engine.trace.data, nullptr);
}

TEST(ParamsTest, SetTimeCopiesExactlyFourteenCharacters) {
    eVFInit();
    const char stamp[] = "20261224015930XYZ";
    ASSERT_EQ(eVFSetTime(stamp), VF_OK);
    EXPECT_EQ(std::memcmp(engine.verifyTime, "20261224015930", 14), 0);
    EXPECT_EQ(engine.timeSet, 1);
}

TEST(ParamsTest, SetTimeBeforeInitIsClearedByInit) {
    Uninitialised fresh;
    EXPECT_EQ(eVFSetTime("20260101000000"), VF_OK);
    EXPECT_EQ(engine.timeSet, 1);
    eVFInit();
    EXPECT_EQ(engine.timeSet, 0);
}

TEST(ParamsTest, VersionText) {
    EXPECT_STREQ(pcGetVersion(), " 7.700");
}

TEST(ParamsTest, ParameterExportsWorkBeforeInit) {
    Uninitialised fresh;
    EXPECT_EQ(eSetParam(6, 7), VF_OK);
    int32_t v = 0, d = 0, lo = 0, hi = 0;
    EXPECT_EQ(eReadParam(6, &v), VF_OK);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(eReadParamAll(6, &v, &d, &lo, &hi), VF_OK);
    EXPECT_EQ(d, 5);
    EXPECT_STREQ(pcGetVersion(), " 7.700");
}

TEST(ParamsTest, NullOutputsAreRefusedAndWriteNothing) {
    eVFInit();
    int32_t v = 77, d = 77, lo = 77;
    EXPECT_EQ(eReadParam(4, nullptr), VF_INPUT_ERROR);
    EXPECT_EQ(eReadParamAll(VF_PARAM_THRESHOLD_FACTOR, &v, &d, &lo, nullptr), VF_INPUT_ERROR);
    EXPECT_EQ(eReadParamAll(VF_PARAM_THRESHOLD_FACTOR, nullptr, &d, &lo, &v), VF_INPUT_ERROR);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(d, 77);
    EXPECT_EQ(lo, 77);
    EXPECT_EQ(eVFSetTime(nullptr), VF_INPUT_ERROR);
    EXPECT_EQ(engine.timeSet, 0);
}

// The public identifiers are the contract hosts program against: each must name the row the
// engine reads for that role.
TEST(ParamsTest, PublicIdentifiersNameTheirRows) {
    struct Named {
        int32_t id;
        const char* name;
    };
    const Named cases[] = {
        {VF_PARAM_ENROLL_SPREAD_FLOOR, "enroll spread floor"},
        {VF_PARAM_ENROLL_DISTANCE_LIMIT, "enroll distance limit"},
        {VF_PARAM_THRESHOLD_FACTOR, "threshold factor"},
        {VF_PARAM_THRESHOLD_SLOPE, "threshold slope"},
        {VF_PARAM_NO_UPDATE_SCORE, "no update score"},
        {VF_PARAM_ADAPT_WEIGHT, "adapt weight"},
        {VF_PARAM_FEATURE_WEIGHT_SHARE, "feature weight share"},
        {VF_PARAM_NORMALISATION_MODE, "normalisation mode"},
        {VF_PARAM_COMPRESS_SIZE_LIMIT, "compress size limit"},
        {VF_PARAM_TURN_RUN_LENGTH, "turn run length"},
        {VF_PARAM_COMPRESS_THINNING, "compress thinning"},
        {VF_PARAM_FEATURE_WEIGHT_FIRST, "feature weight 1"},
        {VF_PARAM_FEATURE_WEIGHT(13), "feature weight 13"},
        {VF_PARAM_CLASS_WEIGHT_FIRST, "class weight 0"},
        {VF_PARAM_CLASS_WEIGHT(12), "class weight 12"},
        {VF_PARAM_TRACE, "trace"},
        {VF_PARAM_COMPRESS_BYTE_FORM, "compress byte form"},
        {VF_PARAM_ENROLL_FEATURE9_LIMIT, "enroll feature 9 limit"},
        {VF_PARAM_THRESHOLD_LIMIT3, "threshold limit 3"},
        {VF_PARAM_SIMPLICITY_T1, "simplicity T1"},
        {VF_PARAM_SIMPLICITY_T2, "simplicity T2"},
    };
    for (const Named& c : cases) {
        const char* name = stylomatch::paramName(c.id);
        ASSERT_NE(name, nullptr) << c.id;
        EXPECT_STREQ(name, c.name) << c.id;
    }
    EXPECT_EQ(stylomatch::paramName(0), nullptr);
    EXPECT_EQ(stylomatch::paramName(VF_PARAM_COUNT + 1), nullptr);
}
