// The reports eLiveEnd writes into the diagnostic trace.
#include "engine/state.h"
#include "engine/trace.h"

namespace stylomatch {

void traceSignatureStats() {
    const SignatureStats& s = engine.signatureStats;
    appendTraceFormat("C01%13d\r\n", s.firstX);
    appendTraceFormat("C02%13d\r\n", s.firstY);
    appendTraceFormat("C03%13u\r\n", s.downSampleCount);
    appendTraceFormat("C04%13u\r\n", s.downTime);
    appendTraceFormat("C05%13u\r\n", s.pauseTime);
    appendTraceFormat("C06%13d\r\n", s.sumX);
    appendTraceFormat("C07%13d\r\n", s.sumY);
    appendTraceFormat("C08 %12f\r\n", s.sumXX);
    appendTraceFormat("C09 %12f\r\n", s.sumYY);
    appendTraceFormat("C10 %12f\r\n", s.sumXY);
    appendTraceFormat("C11%13u\r\n", s.sumStrokeStartTime);
    appendTraceFormat("C12%13d\r\n", s.sumStrokeStartX);
    appendTraceFormat("C13%13d\r\n", s.sumStrokeStartY);
    appendTraceFormat("C14%13d\r\n", s.diagSumDx);
    appendTraceFormat("C15%13d\r\n", s.diagSumDy);
    appendTraceFormat("C16%13u\r\n", s.diagStepCount);
    appendTraceFormat("C17%13u\r\n", s.diagStepTime);
    appendTraceFormat("C18%13d\r\n", s.sumXAtYTurn);
    appendTraceFormat("C19%13d\r\n", s.sumXAtXTurn);
    appendTraceFormat("C20%13u\r\n", s.sumTimeAtYTurn);
    appendTraceFormat("C21%13u\r\n", s.sumTimeAtXTurn);
    appendTraceFormat("C22%13u\r\n", s.xTurnCount);
    appendTraceFormat("C23%13u\r\n", s.yTurnCount);
    appendTraceFormat("C24%13d\r\n", s.sumAbsDy);
    appendTraceFormat("C25%13d\r\n", s.sumAbsDx);
    appendTraceFormat("C26%13u\r\n", s.strokeCount);
    appendTraceFormat("C27%13d\r\n", s.prevX);
    appendTraceFormat("C28%13d\r\n", s.prevY);
    appendTraceFormat("C29 %12f\r\n", s.varX);
    appendTraceFormat("C30 %12f\r\n", s.varY);
    appendTraceFormat("C31%13u\r\n", s.lastDownTime);
    appendTraceNewlines(1);
}

void traceRotationValues() {
    const SignatureStats& s = engine.signatureStats;
    appendTraceFormat("V3        %12f\r\n", engine.covXY);
    appendTraceFormat("V(X)/V(Y) %12f\r\n", s.varX / s.varY);
    appendTraceFormat("Rho       %12f\r\n", engine.corrXY);
    appendTraceFormat("M         %12f\r\n", engine.strokeState.rotationSlope);
    appendTraceFormat("R         %12f\r\n", engine.strokeState.rotationScale);
    appendTraceNewlines(1);
}

void traceTransposedHeading() {
    appendTraceText("Transposed coordinates:\r\n");
}

void traceFeatureValues() {
    for (int k = 1; k <= kFeatureCount; ++k) {
        appendTraceChar('F');
        appendTraceNumber(static_cast<uint32_t>(k), 2);
        appendTraceNumber(static_cast<uint32_t>(engine.features[k - 1]), 9);
        appendTraceNewlines(1);
    }
}

}  // namespace stylomatch
