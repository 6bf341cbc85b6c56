// Enrollment stages and template adaptation.
//
// Differences and sums are taken in 64 bits: a signature value is capped at 999 from above
// only, so a hugely negative feature must not wrap into a small distance or a small
// stored magnitude.
#include "engine/enroll.h"

#include <cmath>
#include <cstdlib>

#include "engine/convert.h"
#include "engine/params.h"
#include "engine/verify.h"

namespace stylomatch {

namespace {

constexpr int kPairSpreadFloorParam = VF_PARAM_ENROLL_SPREAD_FLOOR;
constexpr int kEnrollSumLimitParam = VF_PARAM_ENROLL_DISTANCE_LIMIT;
constexpr int kAdaptWeightParam = VF_PARAM_ADAPT_WEIGHT;
constexpr int kEnrollDurationLimitParam = VF_PARAM_ENROLL_FEATURE9_LIMIT;
constexpr int kDurationFeature = 8;  // feature 9
constexpr double kHalfSqrt2 = 0.707106781373095;
constexpr int32_t kMaxStored = 999;
constexpr uint8_t kMaxCount = 99;

double paramDouble(int id) {
    return static_cast<double>(paramUnsigned(id - 1));
}

int64_t absDiff(int64_t x, int64_t y) {
    return std::llabs(x - y);
}

int32_t pairMean(int32_t x, int32_t y) {
    return static_cast<int32_t>((static_cast<int64_t>(x) + y + 1) / 2);
}

int32_t pairSpread(int32_t x, int32_t y) {
    const int64_t d = absDiff(x, y);
    const int32_t floor = param(kPairSpreadFloorParam);
    if (d < floor) return floor;
    return truncToInt32(static_cast<double>(d) * kHalfSqrt2 + 0.5);
}

// One signature measured against the pair of the other two.
struct Measure {
    double distance[kFeatureCount];
    double sum;
    bool consistent;
};

void measure(const int32_t* self, const int32_t* other1, const int32_t* other2, double sumLimit,
             double durationLimit, Measure& m) {
    m.sum = 0.0;
    for (int i = 0; i < kFeatureCount; ++i) {
        const int64_t d = absDiff(self[i], pairMean(other1[i], other2[i]));
        m.distance[i] =
            static_cast<double>(d) / static_cast<double>(pairSpread(other1[i], other2[i]));
        m.sum += m.distance[i];
    }
    m.consistent = m.sum <= sumLimit && m.distance[kDurationFeature] < durationLimit;
}

void reportEnrollment(const int32_t* values, const Measure& reported, const Measure& third,
                      double sumLimit, double durationLimit) {
    DecisionReport& r = engine.report;
    for (int i = 0; i < kFeatureCount; ++i) {
        r.reportValues[i] = values[i];
        engine.featureDistance[i] = reported.distance[i];
        engine.featureWeight[i] = 0.0;
    }
    r.scoreSum = reported.sum;
    r.thresholdLimit = sumLimit;
    r.scoreSum2 = 0.0;
    r.thresholdLimit2 = 0.0;
    r.thirdTestValue = third.distance[kDurationFeature];
    r.thresholdLimit3 = durationLimit;
}

}  // namespace

int32_t clampValue(int64_t v) {
    const int64_t a = std::llabs(v);
    return a > kMaxStored ? kMaxStored : static_cast<int32_t>(a);
}

void enrollFirstSignature(TemplateRecord& w) {
    for (int i = 0; i < kFeatureCount; ++i)
        w.mean[i] = clampValue(engine.signValue[i]);
    w.signatureCount = 1;
}

void enrollSecondSignature(TemplateRecord& w) {
    for (int i = 0; i < kFeatureCount; ++i)
        w.sd[i] = clampValue(engine.signValue[i]);
    w.signatureCount = 2;
}

int32_t enrollThirdSignature(TemplateRecord& w) {
    const int32_t* a = engine.oldMean;
    const int32_t* b = engine.oldSd;
    const int32_t* c = engine.signValue;
    const double sumLimit = paramDouble(kEnrollSumLimitParam) * 0.1 * std::sqrt(13.0) + 13.0;
    const double durationLimit = paramDouble(kEnrollDurationLimitParam) * 0.1;

    Measure ma, mb, mc;
    measure(a, b, c, sumLimit, durationLimit, ma);
    measure(b, a, c, sumLimit, durationLimit, mb);
    measure(c, a, b, sumLimit, durationLimit, mc);

    // By default the report speaks of the new signature.
    reportEnrollment(engine.features, mc, mc, sumLimit, durationLimit);

    if (ma.consistent && mb.consistent && mc.consistent) {
        for (int i = 0; i < kFeatureCount; ++i) {
            w.mean[i] = clampValue((static_cast<int64_t>(a[i]) + b[i] + c[i]) / 3);
            const int64_t spreads = static_cast<int64_t>(pairSpread(a[i], b[i])) +
                                    pairSpread(a[i], c[i]) + pairSpread(b[i], c[i]);
            w.sd[i] = clampValue(spreads / 3);
        }
        w.signatureCount = VF_TPL_COMPLETE_COUNT;
        return kOutcomePassUpdate;
    }
    if (ma.consistent && mb.consistent) return kOutcomeFail;  // the third signature is refused
    if (mb.consistent && mc.consistent) {
        // Signature 1 is dropped; the report shows it.
        reportEnrollment(a, ma, mc, sumLimit, durationLimit);
        for (int i = 0; i < kFeatureCount; ++i)
            w.mean[i] = clampValue(c[i]);
        return kOutcomePassUpdate;
    }
    if (ma.consistent && mc.consistent) {
        reportEnrollment(b, mb, mc, sumLimit, durationLimit);
        for (int i = 0; i < kFeatureCount; ++i)
            w.sd[i] = clampValue(c[i]);
        return kOutcomePassUpdate;
    }
    w.signatureCount = 0;
    return kOutcomeEnrollFailed;
}

void adaptTemplate(TemplateRecord& w) {
    const double p = paramDouble(kAdaptWeightParam);
    const double q = 10.0 - p;
    for (int i = 0; i < kFeatureCount; ++i) {
        const int32_t value = engine.signValue[i];
        const int32_t oldMean = engine.oldMean[i];
        const int32_t mean =
            truncToInt32(static_cast<double>(value) * q + static_cast<double>(oldMean) * p + 0.5) /
            10;
        w.mean[i] = clampValue(mean);
        const double deviation = static_cast<double>(absDiff(value, oldMean));
        int64_t sd = std::llabs(static_cast<int64_t>(
            truncToInt32((static_cast<double>(engine.oldSd[i]) * p + q * deviation) * 0.1 + 0.5)));
        if (sd < 2) sd = 2;
        w.sd[i] = clampValue(sd);
    }
    if (w.signatureCount < kMaxCount) ++w.signatureCount;
}

}  // namespace stylomatch
