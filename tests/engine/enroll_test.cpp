// Enrollment stages through eVerify, the consistency patterns, clampValue and adaptation.
#include <gtest/gtest.h>

#include <cstring>

#include "decision_helpers.h"
#include "engine/enroll.h"
#include "engine/state.h"

using namespace stylomatch;
using namespace decisiontest;

namespace {

class Enroll : public ::testing::Test {
  protected:
    void SetUp() override {
        eVFInit();
        acceptableStats();
    }
    void TearDown() override { eVFInit(); }

    // One enrollment step: the held signature against a template of `count`.
    VfStatus step(const Values& sig1, const Values& sig2, uint8_t count, const Values& signature) {
        holdFeatures(signature);
        return verify(imageOf(sig1, sig2, count));
    }
};

}  // namespace

TEST(ClampValue, StoresTheMagnitudeUpTo999) {
    const std::pair<int64_t, int32_t> cases[] = {
        {0, 0},      {998, 998},   {999, 999},       {1000, 999},      {-5, 5},
        {-999, 999}, {-1000, 999}, {INT32_MIN, 999}, {INT32_MAX, 999}, {4095, 999},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(clampValue(in), out) << in;
}

TEST_F(Enroll, FirstAndSecondSignaturesAreStoredClamped) {
    Values sig = uniform(321);
    sig[0] = -40;
    sig[8] = 1200;
    sig[12] = INT32_MIN;
    Values stored = uniform(321);
    stored[0] = 40;
    stored[8] = 999;
    stored[12] = 999;

    ASSERT_EQ(step(uniform(0), uniform(0), 0, sig), VF_RES_PASS_UPDATE);
    TemplateRecord back = fetched();
    EXPECT_EQ(back.signatureCount, 1);
    EXPECT_EQ(means(back), stored);
    EXPECT_EQ(sds(back), uniform(0));
    EXPECT_EQ(0, std::memcmp(back.timeStamp, kVerifyTime, 14));

    ASSERT_EQ(step(uniform(500), uniform(0), 1, sig), VF_RES_PASS_UPDATE);
    back = fetched();
    EXPECT_EQ(back.signatureCount, 2);
    EXPECT_EQ(means(back), uniform(500));
    EXPECT_EQ(sds(back), stored);
}

TEST_F(Enroll, AnEmptyTemplateWithAnyAuthBytesIsAccepted) {
    Image image = imageOf(uniform(0), uniform(0), 0);
    image[71] = 0x12;
    image[72] = 0x34;
    image[73] = 0x56;
    holdFeatures(uniform(500));
    ASSERT_EQ(verify(image), VF_RES_PASS_UPDATE);
    Image out;
    const TemplateRecord back = fetched(&out);
    EXPECT_EQ(back.authCode, templateAuthCode(back));
    EXPECT_TRUE(guardsIntact(out));
}

TEST_F(Enroll, ThirdSignatureConsistencyPatterns) {
    struct Case {
        const char* what;
        int32_t a, b, c;
        VfStatus expected;
        uint8_t count;
        int32_t mean, sd;
        double scoreSum;  // the report's sum: of the dropped signature, else the new one
    };
    const Case cases[] = {
        {"all consistent", 500, 510, 520, VF_RES_PASS_UPDATE, 3, 510, 14, 13.0},
        {"third refused", 500, 510, 900, VF_RES_FAIL, 2, 500, 510, 13 * 395.0 / 15},
        {"second dropped", 500, 900, 510, VF_RES_PASS_UPDATE, 2, 500, 510, 13 * 395.0 / 15},
        {"first dropped", 900, 500, 510, VF_RES_PASS_UPDATE, 2, 510, 500, 13 * 395.0 / 15},
        {"only one consistent", 100, 500, 900, VF_RES_FAIL_ENROLL, 0, 100, 500, 13 * 600.0 / 283},
    };
    for (const Case& c : cases) {
        eVFInit();
        acceptableStats();
        const Image sent = imageOf(uniform(c.a), uniform(c.b), 2);
        holdFeatures(uniform(c.c));
        EXPECT_EQ(verify(sent), c.expected) << c.what;
        EXPECT_NEAR(engine.report.scoreSum, c.scoreSum, 1e-9) << c.what;
        EXPECT_NEAR(engine.report.thresholdLimit, 24.8983, 5e-5) << c.what;
        EXPECT_NEAR(engine.report.thresholdLimit3, 3.3, 1e-12) << c.what;
        Image out;
        const TemplateRecord back = fetched(&out);
        EXPECT_EQ(back.signatureCount, c.count) << c.what;
        EXPECT_EQ(means(back), uniform(c.mean)) << c.what;
        EXPECT_EQ(sds(back), uniform(c.sd)) << c.what;
        // Only a change stamps the new time; a refused third signature leaves the image.
        if (c.expected == VF_RES_FAIL) {
            EXPECT_EQ(0, std::memcmp(out.data(), sent.data(), VF_TEMPLATE_SIZE)) << c.what;
        } else {
            EXPECT_EQ(0, std::memcmp(back.timeStamp, kVerifyTime, 14)) << c.what;
        }
    }
}

// Limits of exactly 13.0 (parameter 3 at 0) and 1.0 (parameter 43 at 10): 500, 510, 520
// puts the first and the third signature exactly on them.
TEST_F(Enroll, ConsistencyLimitsAtTheirBoundaries) {
    struct Case {
        const char* what;
        uint32_t sumParam, durationParam;
        VfStatus expected;
    };
    const Case cases[] = {
        {"sum equal to its limit is consistent", 0, 33, VF_RES_PASS_UPDATE},
        {"feature 9 distance equal to its limit is not", 33, 10, VF_RES_FAIL_ENROLL},
        {"feature 9 distance below its limit is", 33, 11, VF_RES_PASS_UPDATE},
    };
    for (const Case& c : cases) {
        eVFInit();
        acceptableStats();
        eSetParam(3, c.sumParam);
        eSetParam(43, c.durationParam);
        EXPECT_EQ(step(uniform(500), uniform(510), 2, uniform(520)), c.expected) << c.what;
    }
}

TEST_F(Enroll, WorkedExampleSumsOfEachSignature) {
    // 500, 510, 900: the third is far off, the first two agree.
    ASSERT_EQ(step(uniform(500), uniform(510), 2, uniform(900)), VF_RES_FAIL);
    EXPECT_NEAR(engine.report.scoreSum, 342.3, 0.05);  // S_C
    EXPECT_EQ(engine.report.scoreSum2, 0.0);
    EXPECT_EQ(engine.report.thresholdLimit2, 0.0);
    for (int i = 0; i < kFeatureCount; ++i) {
        EXPECT_NEAR(engine.featureDistance[i], 395.0 / 15, 1e-9);
        EXPECT_EQ(engine.featureWeight[i], 0.0);
    }
}

TEST_F(Enroll, TheReportShowsTheDroppedSignature) {
    Values third = uniform(510);
    third[3] = 515;
    ASSERT_EQ(step(uniform(900), uniform(500), 2, third), VF_RES_PASS_UPDATE);
    const DecisionReport& r = engine.report;
    for (int i = 0; i < kFeatureCount; ++i)
        EXPECT_EQ(r.reportValues[i], 900) << i;
    // Signature 1 (900) against the pair 500/510: mean 505, spread 15.
    EXPECT_NEAR(engine.featureDistance[0], 395.0 / 15, 1e-12);
    // The third test value is always the new signature's feature 9 distance:
    // 510 against the pair 900/500 (mean 700, spread 283).
    EXPECT_NEAR(r.thirdTestValue, 190.0 / 283, 1e-12);
    EXPECT_EQ(r.reportTemplate.signatureCount, 2);
    EXPECT_EQ(r.reportTemplate.mean[3], 515);
    EXPECT_EQ(0, std::memcmp(r.reportTemplate.timeStamp, kSentTime, 14));
}

TEST_F(Enroll, PairSpreadFloorAndItsRoundedScale) {
    // Signatures 7 apart get the floor 15, 15 apart get 11: closer values spread more.
    struct Case {
        int32_t b;
        int32_t sd;
    };
    const Case cases[] = {{507, (15 + 15 + 15) / 3}, {515, (11 + 11 + 15) / 3}};
    for (const Case& c : cases) {
        eVFInit();
        acceptableStats();
        ASSERT_EQ(step(uniform(500), uniform(c.b), 2, uniform(c.b)), VF_RES_PASS_UPDATE) << c.b;
        EXPECT_EQ(sds(fetched()), uniform(c.sd)) << c.b;
    }
}

TEST_F(Enroll, FarNegativeThirdSignatureDoesNotOverflow) {
    Values third = uniform(INT32_MIN);
    EXPECT_EQ(step(uniform(500), uniform(510), 2, third), VF_RES_FAIL);
    EXPECT_GT(engine.report.scoreSum, 1e8);
}

TEST_F(Enroll, AdaptationMovesTowardTheSignature) {
    struct Case {
        const char* what;
        int32_t mean, sd, value;
        int32_t newMean, newSd;
    };
    const Case cases[] = {
        {"worked example", 500, 100, 600, 510, 100},
        {"on the mean the SD shrinks", 500, 10, 500, 500, 9},
        {"no SD below 2", 500, 1, 500, 500, 2},
        {"a negative new mean is stored as its magnitude", 0, 100, -600, 59, 150},
    };
    for (const Case& c : cases) {
        eVFInit();
        eSetParam(6, 0);  // every non-exact pass adapts
        Values mean = uniform(500), sd = uniform(100), value = uniform(600);
        mean[0] = c.mean;
        sd[0] = c.sd;
        value[0] = c.value;
        // Feature 2 keeps the sum above 0 when feature 1 sits on its mean.
        holdFeatures(value);
        ASSERT_EQ(verify(imageOf(mean, sd, 5)), VF_RES_PASS_UPDATE) << c.what;
        const TemplateRecord back = fetched();
        EXPECT_EQ(back.mean[0], c.newMean) << c.what;
        EXPECT_EQ(back.sd[0], c.newSd) << c.what;
        EXPECT_EQ(back.signatureCount, 6) << c.what;
    }
}

TEST_F(Enroll, AdaptationCountStopsAt99) {
    const std::pair<uint8_t, uint8_t> cases[] = {{3, 4}, {98, 99}, {99, 99}, {200, 200}};
    for (auto [count, next] : cases) {
        eVFInit();
        holdFeatures(uniform(600));
        ASSERT_EQ(verify(imageOf(uniform(500), uniform(100), count)), VF_RES_PASS_UPDATE);
        EXPECT_EQ(fetched().signatureCount, next) << int(count);
    }
}
