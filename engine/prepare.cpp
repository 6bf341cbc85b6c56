// eLiveEnd: closes a capture and prepares the signature for its features.
#include "engine/prepare.h"

#include <cmath>

#include "engine/capture.h"
#include "engine/convert.h"
#include "engine/features.h"
#include "engine/params.h"
#include "engine/state.h"
#include "engine/trace.h"

namespace stylomatch {

namespace {

constexpr int kModeParam = VF_PARAM_NORMALISATION_MODE;
constexpr uint32_t kFirstInertMode = 5;
// The root search of mode 3 climbs in steps of this size ...
constexpr double kRootStep = 0.03;
// ... and gives up after this many, far beyond any slope a signature can have.
constexpr int kRootStepLimit = 20000;

uint32_t normalisationMode() {
    return static_cast<uint32_t>(param(kModeParam));
}

// Number of samples in the store; none before the first pen-down sample, whatever the
// index says, so a capture of lifts never walks entries left by an earlier capture.
int32_t storedSampleCount() {
    const StrokeState& st = engine.strokeState;
    return st.captureStarted ? st.lastSampleIndex + 1 : 0;
}

void setRotation(double slope) {
    engine.strokeState.rotationSlope = slope;
    engine.strokeState.rotationScale = std::sqrt(slope * slope + 1.0);
}

// The cubic of mode 3 at s.
double modeThreeCubic(double q, double rho, double s) {
    return 2.0 * q * s * s * s - (2.0 * rho + q) * s * s + 2.0 * (rho + q) * s -
           (1.0 / q + 2.0 * rho);
}

double modeThreeSlope(double rho, double r) {
    const double q = std::sqrt(r);
    const double a = 2.0 * rho + q;
    const double h = a / (6.0 * q);
    const double p =
        (8.0 * rho * q + 11.0 * q * q - 4.0 * rho * rho) / (12.0 * q * q) * (1.0 / 3.0);
    const double qh = ((q * q - 3.0 * rho * q + 2.0 * rho * rho - 3.0) / (6.0 * q * q) -
                       a * a * a / (108.0 * q * q * q)) *
                      0.5;
    const double delta = p * p * p + qh * qh;
    if (delta >= 0.0) {
        return h + cubeRoot(-qh - std::sqrt(delta)) + cubeRoot(std::sqrt(delta) - qh);
    }
    // Three real roots: climb from the local minimum to the first sign change.
    double s = (a + std::sqrt(a * a - 12.0 * q * (rho + q))) / (6.0 * q);
    double previous = 0.0;
    for (int step = 0; step < kRootStepLimit; ++step) {
        s = s + kRootStep;
        const double f = modeThreeCubic(q, rho, s);
        if (step == 0) previous = f;
        if (std::isnan(f) || std::fabs(f) <= kRootStep || f * previous <= 0.0) break;
        previous = f;
    }
    return s;
}

}  // namespace

void computeSpread() {
    SignatureStats& ss = engine.signatureStats;
    const double n = static_cast<double>(ss.downSampleCount);
    const double i = 1.0 / n;
    const double m = n - 1.0;
    const double sumX = ss.sumX;
    const double sumY = ss.sumY;
    ss.varX = (ss.sumXX - sumX * sumX * i) / m;
    ss.varY = (ss.sumYY - sumY * sumY * i) / m;
    engine.covXY = i * ss.sumXY - (sumY * sumX) / (n * n);
}

double cubeRoot(double v) {
    const double root = std::exp(0.33333 * std::log(std::fabs(v)));
    return v < 0.0 ? -root : root;
}

void computeRotation() {
    const uint32_t mode = normalisationMode();
    if (mode >= kFirstInertMode) return;
    const SignatureStats& ss = engine.signatureStats;
    const double varX = ss.varX;
    const double varY = ss.varY;
    const double rho = engine.covXY / std::sqrt(varY * varX);
    engine.corrXY = rho;
    const double r = varX / varY;
    const double d = std::sqrt((4.0 / varY) * varX * rho * rho + std::pow(1.0 - r, 2.0));
    const double g = 1.0 / (std::sqrt(r) * rho * 2.0);
    const double m1 = g * ((1.0 - r) + d);
    const double m2 = g * ((1.0 - r) - d);

    switch (mode) {
        case 0:
        case 2: {
            if (rho == 0.0 || std::fabs(r - 1.0) < 0.000001) {
                engine.strokeState.rotationSlope = 0.0;
                return;
            }
            const double t = std::fabs(m1) > std::fabs(m2) ? std::fabs(m2) : std::fabs(m1);
            double slope = (t - 1.0) / (t + 1.0);
            if ((m1 < 0.0 && std::fabs(m1) < m2) || (m1 >= 0.0 && m2 < 0.0 && std::fabs(m2) < m1)) {
                slope = -slope;
            }
            if (rho < 0.0) slope = -1.0 / slope;
            setRotation(slope);
            return;
        }
        case 1:
            setRotation(rho / std::sqrt(r));
            return;
        case 3:
            setRotation(modeThreeSlope(rho, r));
            return;
        case 4: {
            if (rho == 0.0) {
                engine.strokeState.rotationSlope = 1.0;
                return;
            }
            const double w = std::sqrt((m2 * m2 + 1.0) * (m1 * m1 + 1.0));
            double slope = std::sqrt(((w - 1.0) + m2 * m1) / ((w + 1.0) - m2 * m1));
            if ((m1 < 0.0 && std::fabs(m1) > m2) || (m1 >= 0.0 && m2 < 0.0 && std::fabs(m2) > m1)) {
                slope = -slope;
            }
            if (rho < 0.0) slope = -1.0 / slope;
            setRotation(slope);
            return;
        }
        default:
            return;
    }
}

void rotateSamples() {
    const double k = engine.strokeState.rotationSlope;
    const double inv = 1.0 / engine.strokeState.rotationScale;
    const int32_t count = storedSampleCount();
    for (int32_t i = 0; i < count; ++i) {
        PenSample& e = engine.sampleBuffer[i];
        const double x = e.x;
        const double y = e.y;
        e.x = roundHalfAwayToInt32((y * k + x) * inv);
        e.y = roundHalfAwayToInt32((y - x * k) * inv);
    }
}

void recomputeStats() {
    SignatureStats& ss = engine.signatureStats;
    const double k = engine.strokeState.rotationSlope;
    const double s = engine.strokeState.rotationScale;
    const double inv = 1.0 / s;

    const double sumX = ss.sumX;
    const double sumY = ss.sumY;
    ss.sumX = truncToInt32(((sumY * k + sumX) * inv) + 0.5);
    ss.sumY = truncToInt32(((sumY - sumX * k) * inv) + 0.5);
    const double startX = ss.sumStrokeStartX;
    const double startY = ss.sumStrokeStartY;
    ss.sumStrokeStartX = truncToInt32(((startY * k + startX) * inv) + 0.5);
    ss.sumStrokeStartY = truncToInt32(((startY - startX * k) * inv) + 0.5);

    const double k2 = std::pow(k, 2.0);
    const double s2 = std::pow(s, 2.0);
    const double sumXX = ss.sumXX;
    const double sumYY = ss.sumYY;
    const double sumXY = ss.sumXY;
    ss.sumXX = (k2 * sumYY + sumXY * k * 2.0 + sumXX) / s2;
    ss.sumYY = ((sumYY - sumXY * k * 2.0) + k2 * sumXX) / s2;
    ss.sumXY = ((k2 + 1.0) * sumXY - (sumXX - sumYY) * k) / s2;

    const double varX = ss.varX;
    const double varY = ss.varY;
    const double cov = engine.covXY;
    ss.varX = (varY * k * k + varX + cov * k * 2.0) / (s * s);
    ss.varY = (varX * k * k + (varY - cov * k * 2.0)) / (s * s);

    const int32_t count = storedSampleCount();
    resetStrokeState();
    ss.downSampleCount = 0;

    StrokeState& st = engine.strokeState;
    for (int32_t i = 0; i < count; ++i) {
        const PenSample& e = engine.sampleBuffer[i];
        const bool down = e.penState == kPenDown;
        if (!st.captureStarted) {
            if (!down) continue;
            ss.firstX = e.x;
            ss.firstY = e.y;
            ss.prevX = e.x;
            ss.prevY = e.y;
            st.startTime = e.time;
            st.prevTime = e.time;
            st.lastSampleIndex = 0;
            st.prevPenDown = 1;
            st.captureStarted = 1;
            ss.downSampleCount = 1;
            continue;
        }
        ++st.lastSampleIndex;
        st.lastGap = e.time - st.prevTime;
        st.prevTime = e.time;
        st.strokeStarted = down && (!st.prevPenDown || st.lastGap >= kStrokeGap) ? 1 : 0;
        st.prevPenDown = down ? 1 : 0;
        if (down) ++ss.downSampleCount;
        accumulateDirections(e.x, e.y, e.time);
    }
}

}  // namespace stylomatch

using namespace stylomatch;

extern "C" VfStatus eLiveEnd(void) {
    resetTraceBuffer();
    if (engine.initMarker != kInitMarker) return VF_NOT_INIT;
    if (engine.captureState != kCapturing && engine.captureState != kCaptureFull) {
        return VF_INPUT_ERROR;
    }
    engine.captureState = kCaptureIdle;
    if ((engine.liveFlags & VF_LIVE_FEATURES) == 0) return VF_OK;

    computeSpread();
    if (traceBit(VF_TRACE_STATS)) traceSignatureStats();
    computeRotation();
    if (traceBit(VF_TRACE_ROTATION)) traceRotationValues();
    if (normalisationMode() != 0) {
        rotateSamples();
        if (traceBit(VF_TRACE_TRANSPOSED)) traceTransposedHeading();
        recomputeStats();
        if (traceBit(VF_TRACE_STATS_ROTATED)) traceSignatureStats();
    }
    if (!computeFeatures()) {
        engine.featuresValid = 0;
        return VF_BAD_FEATURE_DATA;
    }
    if (traceBit(VF_TRACE_FEATURES)) traceFeatureValues();
    engine.featuresValid = 1;
    return VF_OK;
}
