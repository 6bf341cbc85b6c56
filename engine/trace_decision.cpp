// The reports eVerify writes into the diagnostic trace.
#include <cmath>

#include "engine/state.h"
#include "engine/trace.h"

namespace stylomatch {

namespace {

// Products beyond this magnitude switch to the exponent form.
constexpr double kExponentFrom = 1000000.0;

bool needsExponent(double v) {
    return std::fabs(v) > kExponentFrom;
}

void traceFeatureTable() {
    const DecisionReport& r = engine.report;
    appendTraceText("CARD TIME :");
    appendTraceBytes(r.reportTemplate.timeStamp, sizeof r.reportTemplate.timeStamp);
    appendTraceNewlines(1);
    appendTraceText(" FEATURE   TEMP   TEMP   WEIGHT   C-SIGN   MMSCORE  NEW TEMP  NEW TEMP\r\n");
    appendTraceText("  NUM      MEAN    SD    (x100)   VALUE    (x1000)    MEAN       SD\r\n");
    for (int i = 0; i < kFeatureCount; ++i) {
        appendTraceNumber(static_cast<uint32_t>(i + 1), 4);
        appendTraceNumber(static_cast<uint32_t>(engine.oldMean[i]), 11);
        appendTraceNumber(static_cast<uint32_t>(engine.oldSd[i]), 6);
        appendTraceFormat("%8.0f", engine.featureWeight[i] * 100);
        appendTraceNumber(static_cast<uint32_t>(r.reportValues[i]), 9);
        const double distance = engine.featureDistance[i] * 1000;
        if (needsExponent(distance))
            appendTraceFormat("%7E", distance);
        else
            appendTraceFormat("%11.0f", distance);
        appendTraceNumber(static_cast<uint32_t>(r.reportTemplate.mean[i]), 9);
        appendTraceNumber(static_cast<uint32_t>(r.reportTemplate.sd[i]), 9);
        appendTraceNewlines(1);
    }
    appendTraceNewlines(1);
}

void traceScore(const char* label, double v) {
    appendTraceText(label);
    const double product = v * 1000.0;
    if (needsExponent(product))
        appendTraceFormat("%7E\r\n", product);
    else
        appendTraceFormat("%7.0f\r\n", product);
}

void traceLimit(const char* label, double v) {
    appendTraceText(label);
    appendTraceFormat("%14.0f\r\n", v * 1000.0);
}

void traceSummary() {
    const DecisionReport& r = engine.report;
    appendTraceText("NUMBER OF SIGNATURES");
    appendTraceNumber(r.reportTemplate.signatureCount, 9);
    appendTraceNewlines(1);
    traceScore("WEIGHTED M/M SCORE SUM", r.scoreSum);
    traceLimit("THRESHOLD LIMIT", r.thresholdLimit);
    traceScore("WEIGHTED M/M SCORE 2 SUM", r.scoreSum2);
    traceLimit("THRESHOLD LIMIT 2", r.thresholdLimit2);
    appendTraceText("THIRD TEST VALUE  ");
    const double third = r.thirdTestValue * 1000.0;
    if (needsExponent(third))
        appendTraceFormat("%11E\r\n", third);
    else
        appendTraceFormat("%13.0f\r\n", third);
    traceLimit("THRESHOLD LIMIT 3", r.thresholdLimit3);
}

}  // namespace

void traceTemplateHeader() {
    appendTraceBytes(reinterpret_cast<const char*>(engine.templateRecord.holderId),
                     sizeof engine.templateRecord.holderId);
    appendTraceBytes(engine.verifyTime, sizeof engine.verifyTime);
    appendTraceNewlines(1);
}

void traceSimplicityValues() {
    appendTraceFormat("T1%13u\r\n", engine.t1);
    appendTraceFormat("T2%13u\r\n", engine.t2);
}

void traceDecisionReport() {
    if (traceBit(VF_TRACE_FEATURE_TABLE)) traceFeatureTable();
    if (traceBit(VF_TRACE_DECISION)) traceSummary();
}

}  // namespace stylomatch
