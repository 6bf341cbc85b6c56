// Feature extraction. Each formula keeps the operation order of the reference arithmetic,
// since the template's means were learned from values computed exactly this way.
#include "engine/features.h"

#include <cmath>

#include "engine/convert.h"
#include "engine/state.h"
#include "engine/wrap.h"

namespace stylomatch {

void clearFeatures() {
    for (int32_t& f : engine.features)
        f = 0;
}

bool computeFeatures() {
    clearFeatures();
    const SignatureStats& ss = engine.signatureStats;
    if (ss.downSampleCount == 0) return false;

    using std::sqrt;
    int32_t* f = engine.features;
    const double sumAbsDx = ss.sumAbsDx;
    const double sumAbsDy = ss.sumAbsDy;
    const double sigmaX = sqrt(ss.varX);
    const double sigmaY = sqrt(ss.varY);
    const double strokes = ss.strokeCount;
    const double xTurns = ss.xTurnCount;
    const double yTurns = ss.yTurnCount;
    // The duration as one 32-bit sum (features 9, 10, 12) ...
    const double total = static_cast<uint32_t>(ss.pauseTime + ss.downTime);
    // ... and as two separate doubles (feature 11).
    const double totalApart = static_cast<double>(ss.pauseTime) + static_cast<double>(ss.downTime);

    f[0] = roundToInt32((static_cast<double>(ss.diagSumDy) * 999.0) / (sumAbsDy + 1.0));
    f[1] = roundToInt32((static_cast<double>(wrapSub(ss.sumAbsDx, ss.diagSumDx)) * 999.0) /
                        (sumAbsDx + 1.0));
    f[2] = roundToInt32(sqrt(sqrt(sigmaY / (sumAbsDy + 1.0))) * 999.0);
    f[3] = roundToInt32(sqrt(sigmaX / (sumAbsDx + 1.0)) * 999.0);
    f[4] = roundToInt32(sqrt(ss.varY / ((ss.varX + ss.varY) + 1.0)) * 999.0);

    const double turnsAndStrokes =
        static_cast<double>(5u * ss.strokeCount) + yTurns + xTurns + 10.0;
    f[5] = roundToInt32(sqrt(10.0 / turnsAndStrokes) * 999.0);

    const double path = static_cast<double>(wrapAdd(ss.sumAbsDx, ss.sumAbsDy)) + 1.0;
    f[6] = roundToInt32(sqrt(f[5] * sqrt(ss.varX + ss.varY) / path) * 60.0);

    f[7] = roundToInt32(sqrt(static_cast<double>(ss.sumXAtXTurn) / static_cast<double>(ss.sumX)) *
                        999.0);
    f[8] = roundToInt32(0.05 * total);

    const double xTurnEarliness = sqrt((xTurns - ss.sumTimeAtXTurn / total) / (xTurns + 1.0));
    f[9] =
        roundToInt32((static_cast<double>(ss.downTime) * 499.0) / total + xTurnEarliness * 499.0);

    const double strokeTerm =
        sqrt(strokes - ss.sumStrokeStartTime / totalApart) / sqrt(strokes + 1.0);
    const double xTerm = sqrt((xTurns - ss.sumTimeAtXTurn / totalApart) / (xTurns + 1.0));
    const double yTerm = sqrt((yTurns - ss.sumTimeAtYTurn / totalApart) / (yTurns + 1.0));
    f[10] = roundToInt32(((strokeTerm * 333.0) + (xTerm * 333.0)) + (yTerm * 333.0));

    f[11] = roundToInt32((total * sigmaX) / static_cast<double>(wrapAdd(ss.sumAbsDx, 1)));

    const double downTime = ss.downTime;
    const double diagStepTime = ss.diagStepTime;
    f[12] =
        roundToInt32((static_cast<double>(wrapSub(ss.sumAbsDy, ss.diagSumDy)) * downTime * 300.0) /
                     ((downTime - diagStepTime) * sumAbsDy));
    return true;
}

}  // namespace stylomatch
