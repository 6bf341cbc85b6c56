// The engine's one static state. Internal: tests may include it, hosts use stylomatch.h.
#pragma once

#include <cstdint>

#include "stylomatch.h"

namespace stylomatch {

constexpr uint8_t kInitMarker = 0xA5;
constexpr int kFeatureCount = 13;
constexpr int kParamCount = 46;
constexpr int kSampleRoom = 1600;
// One separator per stroke start besides the points themselves: twice the sample store
// can never be exceeded, so the list is never written past its room.
constexpr int kPointRoom = 2 * kSampleRoom;
constexpr uint32_t kTraceCapacity = 4096;

enum CaptureState : int32_t { kCaptureFull = 0, kCaptureIdle = 1, kCapturing = 2 };
enum PenClass : uint8_t { kPenDown = 1, kPenUp = 2 };

struct EngineParam {
    uint8_t id;
    int32_t value;
    int32_t defaultValue;
    int32_t minValue;
    int32_t maxValue;
};

struct Point {
    int32_t x;
    int32_t y;
};

struct RunPair {
    uint32_t nonNegRun;
    uint32_t negRun;
};

struct StrokeState {
    uint8_t prevPenDown;
    RunPair xRun;
    RunPair yRun;
    uint8_t captureStarted;
    uint8_t strokeStarted;
    int32_t lastSampleIndex;
    uint32_t prevTime;
    uint32_t startTime;
    double rotationSlope;
    double rotationScale;
    uint32_t lastGap;
    uint32_t pendingUpTime;
    int32_t lastPointIndex;
};

// Field order is the order of the trace labels C01 to C31.
struct SignatureStats {
    int32_t firstX;               // C01
    int32_t firstY;               // C02
    uint32_t downSampleCount;     // C03
    uint32_t downTime;            // C04
    uint32_t pauseTime;           // C05
    int32_t sumX;                 // C06
    int32_t sumY;                 // C07
    double sumXX;                 // C08
    double sumYY;                 // C09
    double sumXY;                 // C10
    uint32_t sumStrokeStartTime;  // C11
    int32_t sumStrokeStartX;      // C12
    int32_t sumStrokeStartY;      // C13
    int32_t diagSumDx;            // C14
    int32_t diagSumDy;            // C15
    uint32_t diagStepCount;       // C16
    uint32_t diagStepTime;        // C17
    int32_t sumXAtYTurn;          // C18
    int32_t sumXAtXTurn;          // C19
    uint32_t sumTimeAtYTurn;      // C20
    uint32_t sumTimeAtXTurn;      // C21
    uint32_t xTurnCount;          // C22
    uint32_t yTurnCount;          // C23
    int32_t sumAbsDy;             // C24
    int32_t sumAbsDx;             // C25
    uint32_t strokeCount;         // C26
    int32_t prevX;                // C27
    int32_t prevY;                // C28
    double varX;                  // C29
    double varY;                  // C30
    uint32_t lastDownTime;        // C31
};

// The working template record: one flat block, copied byte for byte by the decision.
struct TemplateRecord {
    uint8_t reserved;
    uint8_t holderId[16];
    char timeStamp[14];
    uint8_t signatureCount;
    int32_t mean[kFeatureCount];
    int32_t sd[kFeatureCount];
    uint32_t authCode;
};

struct FeatureRank {
    uint8_t index;
    double relativeSpread;
};

struct DecisionReport {
    int32_t reportValues[kFeatureCount];
    TemplateRecord reportTemplate;
    double scoreSum;
    double thresholdLimit;
    double scoreSum2;
    double thresholdLimit2;
    double thirdTestValue;
    double thresholdLimit3;
};

struct TraceBuffer {
    char* data;  // null, or kTraceCapacity bytes
    uint32_t capacity;
    uint32_t writeIndex;
    uint32_t readIndex;
};

struct EngineState {
    uint8_t initMarker;
    int32_t captureState;
    uint8_t liveFlags;
    int32_t featuresValid;
    int32_t templateValid;
    uint8_t timeSet;
    char verifyTime[14];
    EngineParam paramTable[kParamCount + 1];  // the last row is the end row, id 0
    TraceBuffer trace;

    // Capture.
    PenSample sampleBuffer[kSampleRoom];
    StrokeState strokeState;
    Point pointList[kPointRoom];
    SignatureStats signatureStats;
    double covXY;
    double corrXY;
    int32_t features[kFeatureCount];

    // Decision.
    TemplateRecord templateRecord;
    int32_t signValue[kFeatureCount];
    int32_t oldMean[kFeatureCount];
    int32_t oldSd[kFeatureCount];
    FeatureRank featureRank[kFeatureCount];
    double featureDistance[kFeatureCount];
    double featureWeight[kFeatureCount];
    double weightedScoreSum;
    double weightedScoreSum2;
    double thresholdLimit;
    double thresholdLimit2;
    double thirdTestValue;
    double thresholdLimit3;
    uint32_t t1;  // simplicity test; kept across calls, never reset by eVFInit
    uint32_t t2;
    DecisionReport report;
};

// The one engine instance; zero at load.
extern EngineState engine;

}  // namespace stylomatch
