// Pen sample intake: the sample store, the point list and the running statistics.
#pragma once

#include <cstdint>

#include "engine/state.h"

namespace stylomatch {

constexpr int32_t kCoordMin = -8192;
constexpr int32_t kCoordMax = 8191;
// A gap between pen-down samples from this many milliseconds on is a pause and a new stroke.
constexpr uint32_t kStrokeGap = 100;

// 1 (down) when the low two bits are 01, else 2 (up).
uint8_t classifyPenState(uint8_t penState);
void intakeSample(const PenSample& sample);
void accumulateMoments(int32_t x, int32_t y);
// One sample's contribution to the direction statistics; x, y and time as given.
void accumulateDirections(int32_t x, int32_t y, uint32_t time);
bool detectTurn(RunPair& run, int32_t delta);
void resetSignatureStats();
void resetStrokeState();

}  // namespace stylomatch
