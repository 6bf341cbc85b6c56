// eVerify: the frame around one decision, the simplicity test and the enrolled scoring.
#include "engine/verify.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/convert.h"
#include "engine/enroll.h"
#include "engine/params.h"
#include "engine/template_record.h"
#include "engine/trace.h"

namespace stylomatch {

namespace {

constexpr int32_t kMaxSignValue = 999;
constexpr uint8_t kEnrolledCount = VF_TPL_COMPLETE_COUNT;
constexpr int kDurationFeature = 8;  // feature 9
constexpr int kFeatureWeightShareParam = VF_PARAM_FEATURE_WEIGHT_SHARE;
constexpr int kFirstFeatureWeightParam = VF_PARAM_FEATURE_WEIGHT_FIRST;
constexpr int kFirstClassWeightParam = VF_PARAM_CLASS_WEIGHT_FIRST;
constexpr int kThresholdScaleParam = VF_PARAM_THRESHOLD_FACTOR;
constexpr int kThreshold2SlopeParam = VF_PARAM_THRESHOLD_SLOPE;
constexpr int kNoUpdateLimitParam = VF_PARAM_NO_UPDATE_SCORE;
constexpr int kThreshold3Param = VF_PARAM_THRESHOLD_LIMIT3;
constexpr int kT1LimitParam = VF_PARAM_SIMPLICITY_T1;
constexpr int kT2LimitParam = VF_PARAM_SIMPLICITY_T2;

uint32_t uparam(int id) {
    return paramUnsigned(id - 1);
}
double dparam(int id) {
    return static_cast<double>(uparam(id));
}

void zeroReportSums() {
    DecisionReport& r = engine.report;
    r.scoreSum = r.thresholdLimit = r.scoreSum2 = r.thresholdLimit2 = 0.0;
    r.thirdTestValue = r.thresholdLimit3 = 0.0;
}

// Largest relative spread first; equal spreads keep feature order (only a strictly smaller
// first neighbour is swapped). Thirteen passes always suffice for thirteen entries.
void sortBySpread(FeatureRank* rank) {
    for (int pass = 0; pass < kFeatureCount; ++pass) {
        bool swapped = false;
        for (int j = 0; j + 1 < kFeatureCount; ++j) {
            if (rank[j].relativeSpread < rank[j + 1].relativeSpread) {
                const FeatureRank t = rank[j];
                rank[j] = rank[j + 1];
                rank[j + 1] = t;
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

int spreadClass(const FeatureRank* rank, int feature) {
    for (int c = 0; c < kFeatureCount; ++c)
        if (rank[c].index == feature) return c;
    return -1;
}

int32_t decideEnrolled(TemplateRecord& w) {
    sortBySpread(engine.featureRank);
    const uint32_t share = uparam(kFeatureWeightShareParam);
    // 10 - share as a 32-bit integer, negative for a share above 10.
    const double classShare = static_cast<double>(static_cast<int32_t>(10u - share));
    double sumSquares = 0.0;
    for (int i = 0; i < kFeatureCount; ++i) {
        const int c = spreadClass(engine.featureRank, i);
        if (c < 0) return kOutcomeUnknown;
        const int64_t diff = std::llabs(static_cast<int64_t>(engine.signValue[i]) - w.mean[i]);
        engine.featureDistance[i] = static_cast<double>(diff) / static_cast<double>(w.sd[i]);
        engine.featureWeight[i] =
            (dparam(kFirstClassWeightParam + c) * classShare) * 0.001 +
            (dparam(kFirstFeatureWeightParam + i) * static_cast<double>(share)) * 0.01;
        engine.weightedScoreSum += engine.featureWeight[i] * engine.featureDistance[i];
        if (i < 8) engine.weightedScoreSum2 = engine.weightedScoreSum;
    }
    for (int i = 0; i < kFeatureCount; ++i)
        sumSquares += engine.featureWeight[i] * engine.featureWeight[i];
    engine.thirdTestValue = engine.featureDistance[kDurationFeature];
    engine.thresholdLimit = std::sqrt(sumSquares) * dparam(kThresholdScaleParam) * 0.1 + 13.0;
    engine.thresholdLimit2 = dparam(kThreshold2SlopeParam) * 0.283 + 8.0;
    engine.thresholdLimit3 = dparam(kThreshold3Param) * 0.1;

    DecisionReport& r = engine.report;
    r.scoreSum = engine.weightedScoreSum;
    r.thresholdLimit = engine.thresholdLimit;
    r.scoreSum2 = engine.weightedScoreSum2;
    r.thresholdLimit2 = engine.thresholdLimit2;
    r.thirdTestValue = engine.thirdTestValue;
    r.thresholdLimit3 = engine.thresholdLimit3;

    const bool pass = engine.weightedScoreSum <= engine.thresholdLimit &&
                      engine.weightedScoreSum2 < engine.thresholdLimit2 &&
                      engine.thirdTestValue < engine.thresholdLimit3;
    if (!pass) return kOutcomeFail;
    if (engine.weightedScoreSum <= 0.0) return kOutcomeExactMatch;
    if (!(engine.weightedScoreSum > dparam(kNoUpdateLimitParam))) return kOutcomePassNoUpdate;
    adaptTemplate(w);
    return kOutcomePassUpdate;
}

}  // namespace

VfStatus outcomeStatus(int32_t outcome) {
    switch (outcome) {
        case kOutcomeExactMatch:
            return VF_RES_EXACT_MATCH;
        case kOutcomePassUpdate:
            return VF_RES_PASS_UPDATE;
        case kOutcomePassNoUpdate:
            return VF_RES_PASS_NO_UPDATE;
        case kOutcomeFail:
            return VF_RES_FAIL;
        case kOutcomeEnrollFailed:
            return VF_RES_FAIL_ENROLL;
        case kOutcomeTooSimple:
            return VF_RES_WEAK_SIGN;
        default:
            return VF_RES_SW_ERROR;
    }
}

bool signTooSimple() {
    const SignatureStats& s = engine.signatureStats;
    engine.t2 = s.downTime + s.pauseTime;
    const uint32_t turns = s.xTurnCount + s.yTurnCount + 1u;
    // With T2 at 0 the quotient is infinite or undefined; the conversion makes that a
    // fixed value (the maximum, or 0), and such a sign is refused by T2 anyway by default.
    engine.t1 = truncToUint32(static_cast<double>(s.downTime) * 1000.0 /
                                  (static_cast<double>(turns) * static_cast<double>(engine.t2)) +
                              0.5);
    return engine.t2 < uparam(kT2LimitParam) || engine.t1 > uparam(kT1LimitParam);
}

int32_t decide(TemplateRecord& w) {
    DecisionReport& r = engine.report;
    r.reportTemplate = w;
    std::memcpy(r.reportValues, engine.features, sizeof r.reportValues);
    zeroReportSums();
    engine.weightedScoreSum = engine.weightedScoreSum2 = 0.0;
    engine.thresholdLimit = engine.thresholdLimit2 = engine.thresholdLimit3 = 0.0;
    engine.thirdTestValue = 0.0;

    for (int i = 0; i < kFeatureCount; ++i) {
        engine.oldMean[i] = w.mean[i];
        engine.oldSd[i] = w.sd[i];
        const double spread = w.mean[i] != 0
                                  ? static_cast<double>(w.sd[i]) / static_cast<double>(w.mean[i])
                                  : static_cast<double>(w.sd[i]);
        engine.featureRank[i] = {static_cast<uint8_t>(i), spread};
        engine.featureWeight[i] = 0.0;
        engine.featureDistance[i] = 0.0;
        const int32_t value = engine.features[i];
        engine.signValue[i] = value > kMaxSignValue ? kMaxSignValue : value;
    }

    int32_t outcome;
    if (w.signatureCount < kEnrolledCount && signTooSimple()) {
        std::memset(w.mean, 0, sizeof w.mean);
        std::memset(w.sd, 0, sizeof w.sd);
        w.signatureCount = 0;
        outcome = kOutcomeTooSimple;
    } else if (w.signatureCount == 0) {
        enrollFirstSignature(w);
        outcome = kOutcomePassUpdate;
    } else if (w.signatureCount == 1) {
        enrollSecondSignature(w);
        outcome = kOutcomePassUpdate;
    } else if (w.signatureCount == 2) {
        outcome = enrollThirdSignature(w);
    } else {
        outcome = decideEnrolled(w);
    }
    // The report shows the record as decided, before the new time stamp.
    r.reportTemplate = w;
    return outcome;
}

}  // namespace stylomatch

using namespace stylomatch;

extern "C" STYLOMATCH_API VfStatus eVerify(const uint8_t* templateImage) {
    if (engine.initMarker != kInitMarker) return VF_NOT_INIT;
    if (templateImage == nullptr) return VF_INPUT_ERROR;
    if (engine.featuresValid != 1) return VF_BAD_FEATURE_DATA;
    if (engine.timeSet != 1) return VF_NO_TIME;
    engine.templateValid = 0;
    if (!parseTemplate(templateImage, engine.templateRecord)) return VF_BAD_TEMPLATE_DATA;
    if (traceBit(VF_TRACE_TEMPLATE_HEADER)) traceTemplateHeader();
    if (!checkTemplateAuth(engine.templateRecord)) return VF_BAD_TEMPLATE_AUTH;
    engine.templateValid = 1;

    TemplateRecord working;
    std::memcpy(&working, &engine.templateRecord, sizeof working);
    const VfStatus status = outcomeStatus(decide(working));
    if (traceBit(VF_TRACE_STATS)) traceSimplicityValues();
    if (status == VF_RES_PASS_UPDATE || status == VF_RES_FAIL_ENROLL ||
        status == VF_RES_WEAK_SIGN) {
        std::memcpy(working.timeStamp, engine.verifyTime, sizeof working.timeStamp);
        std::memcpy(&engine.templateRecord, &working, sizeof working);
    }
    sealTemplate(engine.templateRecord);
    engine.timeSet = 0;
    traceDecisionReport();
    return status;
}
