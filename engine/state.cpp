// The engine's static state, its parameter table and the exports that manage them.
#include "engine/state.h"

#include <cstring>

#include "engine/params.h"
#include "engine/trace.h"

namespace stylomatch {

namespace {

struct ParamRow {
    int32_t defaultValue;
    int32_t minValue;
    int32_t maxValue;
};

// Rows for identifiers 1 to 46 in order; the end row (id 0) follows them in the table.
constexpr ParamRow kParamRows[kParamCount] = {
    {0, 0, 0},
    {15, 10, 25},
    {33, 20, 60},
    {28, 20, 60},
    {28, 20, 60},
    {5, 1, 35},
    {9, 1, 9},
    {4, 0, 10},
    {0, 0, 0},
    {0, 0, 2},
    {0, 0, 1000},
    {3, 2, 4},
    {0, 0, 35},
    {0, 0, 0},
    // 15 to 27: per-feature weights.
    {12, 0, 20},
    {12, 0, 20},
    {12, 0, 20},
    {11, 0, 20},
    {10, 0, 20},
    {6, 0, 20},
    {8, 0, 20},
    {8, 0, 20},
    {14, 0, 20},
    {14, 0, 20},
    {9, 0, 20},
    {7, 0, 20},
    {7, 0, 20},
    // 28 to 40: spread-class weights.
    {52, 0, 200},
    {60, 0, 200},
    {68, 0, 200},
    {76, 0, 200},
    {84, 0, 200},
    {92, 0, 200},
    {100, 0, 200},
    {108, 0, 200},
    {116, 0, 200},
    {124, 0, 200},
    {132, 0, 200},
    {140, 0, 200},
    {148, 0, 200},
    // 41 to 46.
    {3, 0, 255},
    {0, 0, 1},
    {33, 20, 40},
    {29, 20, 40},
    {90, 50, 150},
    {1300, 1000, 2000},
};

// The state as the library is loaded: all zero but the parameter values, which already
// hold their defaults (the load-time eVFInit reads parameter 41 before restoring them).
constexpr EngineState loadedState() {
    EngineState s{};
    for (int i = 0; i < kParamCount; ++i) {
        const ParamRow& r = kParamRows[i];
        s.paramTable[i] = {static_cast<uint8_t>(i + 1), r.defaultValue, r.defaultValue, r.minValue,
                           r.maxValue};
    }
    s.paramTable[kParamCount] = {0, 0, 0, 0, 0};
    return s;
}

// The row whose identifier equals the low 8 bits of `id`; the end row never matches.
EngineParam* findParam(int32_t id) {
    const uint8_t wanted = static_cast<uint8_t>(static_cast<uint32_t>(id) & 0xFFu);
    for (int i = 0; i < kParamCount + 1 && engine.paramTable[i].id != 0; ++i) {
        if (engine.paramTable[i].id == wanted) return &engine.paramTable[i];
    }
    return nullptr;
}

constexpr char kVersionString[] = " 7.700";

}  // namespace

constinit EngineState engine = loadedState();

void restoreParamDefaults() {
    for (int i = 0; i < kParamCount + 1 && engine.paramTable[i].id != 0; ++i) {
        engine.paramTable[i].value = engine.paramTable[i].defaultValue;
    }
}

namespace {

// The platform attaches the engine to each process by initialising it, and releases the
// trace buffer on detach. Linux has no thread-attach notification, so only the process
// part has an equivalent.
__attribute__((constructor)) void attachEngine() {
    eVFInit();
}
__attribute__((destructor)) void detachEngine() {
    freeTraceBuffer();
}

}  // namespace

}  // namespace stylomatch

using namespace stylomatch;

extern "C" {

VfStatus eVFInit(void) {
    engine.timeSet = 0;
    engine.captureState = kCaptureIdle;
    engine.featuresValid = 0;
    engine.templateValid = 0;
    engine.initMarker = kInitMarker;
    // Sees parameter 41 as it was before this call: defaults come back only afterwards.
    resetTraceBuffer();
    restoreParamDefaults();
    return VF_OK;
}

VfStatus eSetParam(int32_t id, uint32_t value) {
    if (value >= 65536u) return VF_BAD_PARAM;
    EngineParam* row = findParam(id);
    if (row == nullptr) return VF_BAD_PARAM;
    row->value = static_cast<int32_t>(value);
    return VF_OK;
}

VfStatus eReadParam(int32_t id, int32_t* value) {
    if (value == nullptr) return VF_INPUT_ERROR;
    const EngineParam* row = findParam(id);
    if (row == nullptr) return VF_BAD_PARAM;
    *value = row->value;
    return VF_OK;
}

VfStatus eReadParamAll(int32_t id, int32_t* value, int32_t* defaultValue, int32_t* minValue,
                       int32_t* maxValue) {
    if (value == nullptr || defaultValue == nullptr || minValue == nullptr || maxValue == nullptr) {
        return VF_INPUT_ERROR;
    }
    const EngineParam* row = findParam(id);
    if (row == nullptr) return VF_BAD_PARAM;
    *value = row->value;
    *defaultValue = row->defaultValue;
    *minValue = row->minValue;
    *maxValue = row->maxValue;
    return VF_OK;
}

VfStatus eVFSetTime(const char* time14) {
    if (time14 == nullptr) return VF_INPUT_ERROR;
    std::memcpy(engine.verifyTime, time14, sizeof engine.verifyTime);
    engine.timeSet = 1;
    return VF_OK;
}

const char* pcGetVersion(void) {
    return kVersionString;
}

}  // extern "C"
