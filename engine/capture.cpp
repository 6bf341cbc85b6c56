// Pen sample intake: eLiveInit, eLiveNextSamples, ePutRawData and the per-sample work.
#include "engine/capture.h"

#include "engine/params.h"
#include "engine/trace.h"
#include "engine/wrap.h"

namespace stylomatch {

namespace {

constexpr int kModeParam = VF_PARAM_NORMALISATION_MODE;
constexpr int kTurnRunParam = VF_PARAM_TURN_RUN_LENGTH;

constexpr int32_t clampCoord(int32_t v) {
    return v < kCoordMin ? kCoordMin : (v > kCoordMax ? kCoordMax : v);
}

void storeSample(int32_t index, uint8_t cls, int32_t x, int32_t y, uint32_t time) {
    PenSample& e = engine.sampleBuffer[index];
    e = PenSample{};
    e.penState = cls;
    e.x = x;
    e.y = y;
    e.time = time;
}

// Appends to the point list; past its room the point is dropped and the index stays.
void appendPoint(int32_t x, int32_t y) {
    StrokeState& st = engine.strokeState;
    if (st.lastPointIndex + 1 >= kPointRoom) return;
    ++st.lastPointIndex;
    engine.pointList[st.lastPointIndex] = Point{x, y};
}

void startCapture(int32_t x, int32_t y, uint32_t time) {
    StrokeState& st = engine.strokeState;
    SignatureStats& ss = engine.signatureStats;
    storeSample(0, kPenDown, x, y, time);
    engine.pointList[0] = Point{x, y};
    st.lastPointIndex = 0;
    st.lastSampleIndex = 0;
    st.prevPenDown = 1;
    st.captureStarted = 1;
    st.startTime = time;
    st.prevTime = time;
    ss.firstX = x;
    ss.firstY = y;
    ss.downSampleCount = 1;
    ss.sumStrokeStartX = x;
    ss.sumStrokeStartY = y;
    ss.strokeCount = 1;
    ss.prevX = x;
    ss.prevY = y;
    accumulateMoments(x, y);
}

}  // namespace

uint8_t classifyPenState(uint8_t penState) {
    return (penState & 3u) == 1u ? kPenDown : kPenUp;
}

void intakeSample(const PenSample& sample) {
    StrokeState& st = engine.strokeState;
    SignatureStats& ss = engine.signatureStats;
    const uint8_t cls = classifyPenState(sample.penState);
    const int32_t x = clampCoord(sample.x);
    const int32_t y = clampCoord(sample.y);
    const uint32_t time = sample.time;

    if (!st.captureStarted) {
        if (cls == kPenDown) startCapture(x, y, time);
        return;
    }
    if (st.lastSampleIndex + 1 == kSampleRoom) {
        engine.captureState = kCaptureFull;
        return;
    }
    ++st.lastSampleIndex;
    storeSample(st.lastSampleIndex, cls, x, y, time);

    const bool down = cls == kPenDown;
    if (down) ++ss.downSampleCount;
    st.lastGap = time - st.prevTime;
    st.prevTime = time;
    st.strokeStarted = 0;

    const bool prevDown = st.prevPenDown != 0;
    if (down && prevDown) {
        if (st.lastGap < kStrokeGap) {
            ss.downTime += st.lastGap;
        } else {
            ss.pauseTime += st.lastGap;
        }
    } else if (!down) {
        st.pendingUpTime += st.lastGap;
    } else {
        ss.pauseTime += st.pendingUpTime + st.lastGap;
        st.pendingUpTime = 0;
    }

    if (down && (!prevDown || st.lastGap >= kStrokeGap)) {
        ss.sumStrokeStartTime += time - st.startTime;
        st.strokeStarted = 1;
        ss.sumStrokeStartX = wrapAdd(ss.sumStrokeStartX, x);
        ss.sumStrokeStartY = wrapAdd(ss.sumStrokeStartY, y);
        ++ss.strokeCount;
    }
    st.prevPenDown = down ? 1 : 0;

    if (st.strokeStarted) appendPoint(0, 0);
    if (down) appendPoint(x, y);

    if (engine.liveFlags & VF_LIVE_FEATURES) {
        if (down) accumulateMoments(x, y);
        // In the rotating modes the direction statistics come from the rotated samples.
        if (param(kModeParam) == 0) accumulateDirections(sample.x, sample.y, time);
    }
}

void accumulateMoments(int32_t x, int32_t y) {
    SignatureStats& ss = engine.signatureStats;
    ss.sumX = wrapAdd(ss.sumX, x);
    ss.sumY = wrapAdd(ss.sumY, y);
    const double dx = x;
    const double dy = y;
    ss.sumXX += dx * dx;
    ss.sumYY += dy * dy;
    ss.sumXY += dx * dy;
}

void accumulateDirections(int32_t x, int32_t y, uint32_t time) {
    StrokeState& st = engine.strokeState;
    SignatureStats& ss = engine.signatureStats;
    if (!st.prevPenDown) return;
    int32_t dx = 0;
    int32_t dy = 0;
    if (!st.strokeStarted) {
        dy = wrapSub(y, ss.prevY);
        ss.sumAbsDy = wrapAdd(ss.sumAbsDy, wrapAbs(dy));
        dx = wrapSub(x, ss.prevX);
        ss.sumAbsDx = wrapAdd(ss.sumAbsDx, wrapAbs(dx));
        // Diagonal: both deltas positive or both negative. Booked through a mask, since the
        // signs of a pen's steps are as good as random to a branch predictor.
        const uint32_t diagonal = ((dx > 0) & (dy > 0)) | ((dx < 0) & (dy < 0));
        const uint32_t mask = 0u - diagonal;
        ss.diagSumDx = wrapAdd(ss.diagSumDx, static_cast<int32_t>(mask & wrapAbs(dx)));
        ss.diagSumDy = wrapAdd(ss.diagSumDy, static_cast<int32_t>(mask & wrapAbs(dy)));
        ss.diagStepCount += diagonal;
        ss.diagStepTime += mask & st.lastGap;
    }
    const bool xTurn = detectTurn(st.xRun, dx);
    const bool yTurn = detectTurn(st.yRun, dy);
    const uint32_t relTime = time - st.startTime;
    if (xTurn) {
        ss.sumXAtXTurn = wrapAdd(ss.sumXAtXTurn, x);
        ss.sumTimeAtXTurn += relTime;
        ++ss.xTurnCount;
    }
    if (yTurn) {
        ss.sumXAtYTurn = wrapAdd(ss.sumXAtYTurn, x);
        ss.sumTimeAtYTurn += relTime;
        ++ss.yTurnCount;
    }
    ss.prevX = x;
    ss.prevY = y;
    ss.lastDownTime = relTime;
}

bool detectTurn(RunPair& run, int32_t delta) {
    if (engine.strokeState.strokeStarted) {
        run.nonNegRun = 0;
        run.negRun = 0;
        return false;
    }
    const uint32_t len = paramUnsigned(kTurnRunParam - 1);
    // Both directions follow one rule with the roles swapped (a zero step counts as
    // non-negative); selecting the counters keeps the sign of the step off the branches.
    const bool nonNeg = delta >= 0;
    uint32_t& same = nonNeg ? run.nonNegRun : run.negRun;
    uint32_t& other = nonNeg ? run.negRun : run.nonNegRun;
    ++same;
    const bool turn = same == len && other >= len;
    other = (other < len || turn) ? 0 : other;
    return turn;
}

void resetSignatureStats() {
    engine.signatureStats = SignatureStats{};
}

void resetStrokeState() {
    engine.strokeState = StrokeState{};
    engine.strokeState.rotationScale = 1.0;
}

}  // namespace stylomatch

using namespace stylomatch;

extern "C" {

VfStatus eLiveInit(uint32_t flags) {
    if (engine.initMarker != kInitMarker) return VF_NOT_INIT;
    if ((flags & (VF_LIVE_FEATURES | VF_LIVE_CAPTURE)) == 0) return VF_INPUT_ERROR;
    resetTraceBuffer();
    engine.featuresValid = 0;
    engine.captureState = kCaptureIdle;
    resetSignatureStats();
    resetStrokeState();
    engine.captureState = kCapturing;
    engine.liveFlags = static_cast<uint8_t>(flags & 0xFFu);
    return VF_OK;
}

VfStatus eLiveNextSamples(const PenSample* samples, uint32_t count) {
    if (engine.initMarker != kInitMarker) return VF_NOT_INIT;
    if (samples == nullptr && count > 0) return VF_INPUT_ERROR;
    if (engine.captureState == kCaptureIdle) return VF_INPUT_ERROR;
    if (engine.captureState == kCaptureFull) return VF_INPUT_FULL;
    for (uint32_t i = 0; i < count; ++i) {
        intakeSample(samples[i]);
        if (engine.captureState == kCaptureFull) return VF_INPUT_FULL;
    }
    return VF_OK;
}

VfStatus ePutRawData(const PenSample* samples, uint32_t count, uint32_t flags) {
    if (engine.initMarker != kInitMarker) return VF_NOT_INIT;
    if (samples == nullptr && count > 0) return VF_INPUT_ERROR;
    if (count > static_cast<uint32_t>(kSampleRoom)) return VF_INPUT_ERROR;
    const VfStatus opened = eLiveInit(flags);
    if (opened != VF_OK) return opened;
    eLiveNextSamples(samples, count);
    return eLiveEnd();
}

}  // extern "C"
