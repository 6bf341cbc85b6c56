// eVerify: the frame and its refusals, the simplicity test, scoring and its thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "decision_helpers.h"
#include "engine/state.h"
#include "engine/template_record.h"

using namespace stylomatch;
using namespace decisiontest;

namespace {

class Verify : public ::testing::Test {
  protected:
    void SetUp() override {
        eVFInit();
        acceptableStats();
    }
    void TearDown() override { eVFInit(); }
};

// Mean 500 and SD 100 everywhere: a value of 500 + 100 d is at distance d.
Values at(std::initializer_list<std::pair<int, int32_t>> distances) {
    Values v = uniform(500);
    for (auto [feature, d] : distances)
        v[feature - 1] = 500 + 100 * d;
    return v;
}

const Image& enrolled500() {
    static const Image image = imageOf(uniform(500), uniform(100), 3);
    return image;
}

}  // namespace

TEST_F(Verify, WorkedExampleAtDistanceOnePassesAndAdapts) {
    holdFeatures(uniform(600));
    const Image sent = enrolled500();
    ASSERT_EQ(verify(sent), VF_RES_PASS_UPDATE);
    const double weights[] = {0.792, 0.84,  0.888, 0.896, 0.904, 0.792, 0.92,
                              0.968, 1.256, 1.304, 1.152, 1.12,  1.168};
    for (int i = 0; i < kFeatureCount; ++i) {
        EXPECT_NEAR(engine.featureWeight[i], weights[i], 1e-12) << i;
        EXPECT_EQ(engine.featureDistance[i], 1.0) << i;
    }
    EXPECT_NEAR(engine.weightedScoreSum, 13.0, 1e-9);
    EXPECT_NEAR(engine.weightedScoreSum2, 7.0, 1e-9);
    EXPECT_NEAR(engine.thresholdLimit, 23.2404, 5e-5);
    EXPECT_NEAR(engine.thresholdLimit2, 15.924, 1e-12);
    EXPECT_NEAR(engine.thresholdLimit3, 2.9, 1e-12);
    EXPECT_EQ(engine.thirdTestValue, 1.0);

    const TemplateRecord back = fetched();
    EXPECT_EQ(means(back), uniform(510));
    EXPECT_EQ(sds(back), uniform(100));
    EXPECT_EQ(back.signatureCount, 4);
    EXPECT_EQ(0, std::memcmp(back.timeStamp, kVerifyTime, 14));
    EXPECT_TRUE(checkTemplateAuth(back));
    EXPECT_TRUE(guardsIntact(sent));
}

TEST_F(Verify, WorkedExampleAtDistanceTwoFailsAndKeepsTheTemplate) {
    holdFeatures(uniform(700));
    ASSERT_EQ(verify(enrolled500()), VF_RES_FAIL);
    EXPECT_NEAR(engine.weightedScoreSum, 26.0, 1e-9);
    Image back;
    fetched(&back);
    EXPECT_EQ(0, std::memcmp(back.data(), enrolled500().data(), VF_TEMPLATE_SIZE));
}

TEST_F(Verify, TheEnrolledMeansAreAnExactMatchAndLeaveTheTemplateAsSent) {
    holdFeatures(uniform(500));
    ASSERT_EQ(verify(enrolled500()), VF_RES_EXACT_MATCH);
    Image back;
    fetched(&back);
    EXPECT_EQ(0, std::memcmp(back.data(), enrolled500().data(), VF_TEMPLATE_SIZE));
}

// Each threshold at its exact boundary, with weights of exactly 1.0 where sums must be exact
// (parameter 8 at 10 leaves only the per-feature weights, all set to 10).
TEST_F(Verify, ThresholdComparisonsAtTheirBoundaries) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int32_t, uint32_t>> params;
        Values values;
        VfStatus expected;
    };
    const Case cases[] = {
        {"sum equal to thresholdLimit passes", {{4, 0}}, uniform(600), VF_RES_PASS_UPDATE},
        {"sum above thresholdLimit fails",
         {{4, 0}},
         at({{1, 1},
             {2, 1},
             {3, 1},
             {4, 1},
             {5, 1},
             {6, 1},
             {7, 1},
             {8, 1},
             {9, 1},
             {10, 2},
             {11, 1},
             {12, 1},
             {13, 1}}),
         VF_RES_FAIL},
        {"sum2 equal to thresholdLimit2 fails", {{5, 0}}, uniform(600), VF_RES_FAIL},
        {"sum2 below thresholdLimit2 passes",
         {{5, 0}},
         at({{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}),
         VF_RES_PASS_UPDATE},
        {"feature 9 at thresholdLimit3 fails", {{44, 20}}, at({{9, 2}}), VF_RES_FAIL},
        {"feature 9 below thresholdLimit3 passes", {{44, 20}}, at({{9, 1}}), VF_RES_PASS_NO_UPDATE},
        {"sum equal to parameter 6 leaves the template",
         {},
         at({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}),
         VF_RES_PASS_NO_UPDATE},
        {"sum above parameter 6 adapts",
         {},
         at({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}),
         VF_RES_PASS_UPDATE},
    };
    for (const Case& c : cases) {
        eVFInit();
        eSetParam(8, 10);
        for (int id = 15; id <= 27; ++id)
            eSetParam(id, 10);
        for (auto [id, value] : c.params)
            eSetParam(id, value);
        holdFeatures(c.values);
        EXPECT_EQ(verify(enrolled500()), c.expected) << c.what;
        for (int i = 0; i < kFeatureCount; ++i)
            ASSERT_EQ(engine.featureWeight[i], 1.0);
    }
}

TEST_F(Verify, SpreadClassesFollowRelativeSpreadWithTiesInFeatureOrder) {
    struct Case {
        const char* what;
        Values mean, sd;
        int classOf[kFeatureCount];
    };
    Values sd13 = uniform(100);
    sd13[12] = 200;
    Values mean5 = uniform(500);
    mean5[4] = 0;
    Values sd5 = uniform(100);
    sd5[4] = 1;  // relative spread 1.0 from the SD alone
    Values meanMixed = uniform(500), sdMixed = uniform(100);
    sdMixed[2] = 50;   // smallest spread: last class
    sdMixed[10] = 50;  // tied with feature 3, after it
    sdMixed[7] = 400;  // largest
    const Case cases[] = {
        {"all equal", uniform(500), uniform(100), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"feature 13 widest", uniform(500), sd13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}},
        {"mean 0 uses the SD", mean5, sd5, {1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"mixed with a tie", meanMixed, sdMixed, {1, 2, 11, 3, 4, 5, 6, 0, 7, 8, 12, 9, 10}},
    };
    for (const Case& c : cases) {
        eVFInit();
        acceptableStats();
        holdFeatures(c.mean);
        verify(imageOf(c.mean, c.sd, 3));
        static const int featureWeights[] = {12, 12, 12, 11, 10, 6, 8, 8, 14, 14, 9, 7, 7};
        for (int i = 0; i < kFeatureCount; ++i) {
            // Class c weighs 52 + 8c by default; parameter 8 splits 6:4 in tenths.
            const double expected =
                (52 + 8 * c.classOf[i]) * 6 * 0.001 + featureWeights[i] * 4 * 0.01;
            EXPECT_NEAR(engine.featureWeight[i], expected, 1e-12) << c.what << " feature " << i + 1;
        }
    }
}

TEST_F(Verify, CappedHighValuesAndNegativeValuesAreScoredAsTheyStand) {
    struct Case {
        int32_t value, mean, sd;
        double distance;
        VfStatus expected;
    };
    const Case cases[] = {
        {1200, 999, 100, 0.0, VF_RES_EXACT_MATCH},     // above 999 counts as 999
        {-100, 100, 100, 2.0, VF_RES_PASS_NO_UPDATE},  // negative values are scored unchanged
        // No 32-bit wrap: a far negative value must not come out near the mean.
        {INT32_MIN, 4095, 1, 2147487743.0, VF_RES_FAIL},
        {INT32_MIN + 4095, 4095, 1, 2147483648.0, VF_RES_FAIL},
    };
    for (const Case& c : cases) {
        eVFInit();
        Values v = uniform(500), mean = uniform(500), sd = uniform(100);
        v[8] = c.value;
        mean[8] = c.mean;
        sd[8] = c.sd;
        holdFeatures(v);
        const VfStatus status = verify(imageOf(mean, sd, 3));
        EXPECT_EQ(engine.featureDistance[8], c.distance) << c.value;
        EXPECT_EQ(status, c.expected) << c.value;
    }
}

TEST_F(Verify, AZeroSdFailsWhateverTheValue) {
    for (int32_t value : {500, 501}) {
        Values sd = uniform(100);
        sd[0] = 0;
        Values v = uniform(500);
        v[0] = value;
        holdFeatures(v);
        EXPECT_EQ(verify(imageOf(uniform(500), sd, 3)), VF_RES_FAIL) << value;
    }
}

TEST_F(Verify, RefusalsComeInOrderAndChangeNothing) {
    Image image = enrolled500();
    holdFeatures(uniform(600));
    engine.timeSet = 0;
    EXPECT_EQ(eVerify(image.data()), VF_NO_TIME);
    eVFSetTime(kVerifyTime);
    engine.featuresValid = 0;
    EXPECT_EQ(eVerify(image.data()), VF_BAD_FEATURE_DATA);
    engine.featuresValid = 1;
    EXPECT_EQ(eVerify(nullptr), VF_INPUT_ERROR);
    engine.initMarker = 0;
    EXPECT_EQ(eVerify(image.data()), VF_NOT_INIT);
    engine.initMarker = kInitMarker;
    EXPECT_EQ(engine.timeSet, 1);

    // A first verification leaves a held record; a bad marker must keep it.
    ASSERT_EQ(verify(image), VF_RES_PASS_UPDATE);
    const TemplateRecord held = engine.templateRecord;
    Image bad = image;
    bad[0] = 2;
    eVFSetTime(kVerifyTime);
    EXPECT_EQ(eVerify(bad.data()), VF_BAD_TEMPLATE_DATA);
    EXPECT_EQ(0, std::memcmp(&engine.templateRecord, &held, sizeof held));
    EXPECT_EQ(engine.templateValid, 0);
    EXPECT_EQ(engine.timeSet, 1);
    EXPECT_TRUE(guardsIntact(bad));
}

TEST_F(Verify, EachTamperedCoveredFieldIsRejectedButTheDateIsNot) {
    holdFeatures(uniform(600));
    struct Tamper {
        const char* what;
        int offset;
        uint8_t value;
        VfStatus expected;
    };
    const Tamper cases[] = {
        {"mean of feature 1", 31, 0xF5, VF_BAD_TEMPLATE_AUTH},
        {"SD of feature 13", 31 + 36 + 2, 0x07, VF_BAD_TEMPLATE_AUTH},
        {"second digit", 30, '7', VF_BAD_TEMPLATE_AUTH},
        {"hour digit", 25, '2', VF_BAD_TEMPLATE_AUTH},
        {"count", 70, 4, VF_BAD_TEMPLATE_AUTH},
        {"year digit", 17, '1', VF_RES_PASS_UPDATE},
        {"day digit", 24, '5', VF_RES_PASS_UPDATE},
        {"count 0 is an empty template", 70, 0, VF_RES_PASS_UPDATE},
    };
    for (const Tamper& t : cases) {
        Image image = enrolled500();
        image[t.offset] = t.value;
        EXPECT_EQ(verify(image), t.expected) << t.what;
        if (t.expected == VF_BAD_TEMPLATE_AUTH) {
            EXPECT_EQ(engine.templateValid, 0) << t.what;
            EXPECT_EQ(engine.timeSet, 1) << t.what;
            Image out;
            out.fill(kGuard);
            EXPECT_EQ(eReturnTemplate(out.data()), VF_BAD_TEMPLATE_DATA);
        } else {
            EXPECT_EQ(engine.templateValid, 1) << t.what;
        }
    }
}

TEST_F(Verify, TheTimeIsConsumedButTheFeaturesStay) {
    holdFeatures(uniform(500));
    ASSERT_EQ(verify(enrolled500()), VF_RES_EXACT_MATCH);
    EXPECT_EQ(eVerify(enrolled500().data()), VF_NO_TIME);
    EXPECT_EQ(verify(enrolled500()), VF_RES_EXACT_MATCH);
    Image out;
    out.fill(kGuard);
    EXPECT_EQ(eReturnTemplate(out.data()), VF_OK);
}

TEST_F(Verify, SimplicityTestBelowCountThree) {
    struct Case {
        uint32_t downTime, pauseTime, xTurns, yTurns;
        uint32_t t1, t2;
        bool weak;
    };
    const Case cases[] = {
        {1300, 0, 20, 20, 24, 1300, false},
        {1299, 0, 20, 20, 24, 1299, true},      // T2 below parameter 46
        {1800, 18200, 0, 0, 90, 20000, false},  // T1 at parameter 45
        {1820, 18180, 0, 0, 91, 20000, true},   // T1 above it
        {0, 0, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        eVFInit();
        engine.signatureStats.downTime = c.downTime;
        engine.signatureStats.pauseTime = c.pauseTime;
        engine.signatureStats.xTurnCount = c.xTurns;
        engine.signatureStats.yTurnCount = c.yTurns;
        holdFeatures(uniform(520));
        const VfStatus status = verify(imageOf(uniform(500), uniform(510), 2));
        EXPECT_EQ(engine.t1, c.t1) << c.downTime << "/" << c.pauseTime;
        EXPECT_EQ(engine.t2, c.t2) << c.downTime << "/" << c.pauseTime;
        EXPECT_EQ(status, c.weak ? VF_RES_WEAK_SIGN : VF_RES_PASS_UPDATE) << c.downTime;
    }
}

TEST_F(Verify, AWeakSignEmptiesTheTemplateAndStampsIt) {
    engine.signatureStats.downTime = 500;
    holdFeatures(uniform(520));
    ASSERT_EQ(verify(imageOf(uniform(500), uniform(510), 2)), VF_RES_WEAK_SIGN);
    const TemplateRecord back = fetched();
    EXPECT_EQ(back.signatureCount, 0);
    EXPECT_EQ(means(back), uniform(0));
    EXPECT_EQ(sds(back), uniform(0));
    EXPECT_EQ(0, std::memcmp(back.timeStamp, kVerifyTime, 14));
    EXPECT_EQ(0, std::memcmp(back.holderId, "Ada Lovelace    ", 16));
}

TEST_F(Verify, SimplicityIsNotTestedOnceEnrolledAndItsValuesPersist) {
    engine.signatureStats.downTime = 1000;  // T2 1000: too simple to enroll
    engine.signatureStats.xTurnCount = 1;
    engine.signatureStats.yTurnCount = 0;
    holdFeatures(uniform(500));
    ASSERT_EQ(verify(imageOf(uniform(500), uniform(510), 1)), VF_RES_WEAK_SIGN);
    EXPECT_EQ(engine.t2, 1000u);
    EXPECT_EQ(engine.t1, 500u);

    eVFInit();  // does not reset T1 and T2
    engine.signatureStats = {};
    holdFeatures(uniform(500));
    EXPECT_EQ(verify(enrolled500()), VF_RES_EXACT_MATCH);
    EXPECT_EQ(engine.t1, 500u);
    EXPECT_EQ(engine.t2, 1000u);
}
