// Small builders shared by the engine tests: samples, whole captures, engine resets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/state.h"
#include "stylomatch.h"
#include "tests/support/pen_samples.h"

namespace enginetest {

inline PenSample down(int32_t x, int32_t y, uint32_t t) {
    return scriv::testpen::Down(x, y, t);
}

inline PenSample up(uint32_t t) {
    return scriv::testpen::Lift(t);
}

inline PenSample withState(uint8_t state, int32_t x, int32_t y, uint32_t t) {
    PenSample s = down(x, y, t);
    s.penState = state;
    return s;
}

// One stroke of pen-down samples at (x0 + i*dx, y0 + i*dy), `step` ms apart.
inline std::vector<PenSample> line(int32_t x0, int32_t y0, int32_t dx, int32_t dy, int n,
                                   uint32_t t0 = 0, uint32_t step = 10) {
    std::vector<PenSample> v;
    for (int i = 0; i < n; ++i)
        v.push_back(down(x0 + i * dx, y0 + i * dy, t0 + i * step));
    return v;
}

// eVFInit, then the given parameters, as a host applies its settings.
inline void initWith(std::initializer_list<std::pair<int32_t, uint32_t>> params = {}) {
    eVFInit();
    for (auto [id, value] : params)
        eSetParam(id, value);
}

// A whole capture: eLiveInit(flags), one eLiveNextSamples, eLiveEnd; returns eLiveEnd's result.
inline VfStatus capture(const std::vector<PenSample>& samples, uint32_t flags = VF_LIVE_FEATURES) {
    if (eLiveInit(flags) != VF_OK) return -1;
    eLiveNextSamples(samples.data(), static_cast<uint32_t>(samples.size()));
    return eLiveEnd();
}

// Drains the trace completely.
inline std::string drainTrace() {
    std::string text;
    for (int guard = 0; guard < 100; ++guard) {
        uint8_t piece[512];
        uint32_t length = sizeof piece;
        eGetData('d', piece, &length);
        if (length == 0) break;
        text.append(reinterpret_cast<char*>(piece), length);
    }
    return text;
}

inline const stylomatch::SignatureStats& stats() {
    return stylomatch::engine.signatureStats;
}
inline const stylomatch::StrokeState& stroke() {
    return stylomatch::engine.strokeState;
}

}  // namespace enginetest
