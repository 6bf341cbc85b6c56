// The engine's static state, its parameter table and the exports that manage them.
#include "engine/state.h"

#include <cstring>

#include "engine/params.h"
#include "engine/trace.h"

namespace stylomatch {

namespace {

struct ParamRow {
    int32_t id;
    const char* name;
    int32_t defaultValue;
    int32_t minValue;
    int32_t maxValue;
};

// Rows for identifiers 1 to 46 in order; the end row (id 0) follows them in the table.
constexpr ParamRow kParamRows[kParamCount] = {
    {VF_PARAM_UNUSED_1, "unused 1", 0, 0, 0},
    {VF_PARAM_ENROLL_SPREAD_FLOOR, "enroll spread floor", 15, 10, 25},
    {VF_PARAM_ENROLL_DISTANCE_LIMIT, "enroll distance limit", 33, 20, 60},
    {VF_PARAM_THRESHOLD_FACTOR, "threshold factor", 28, 20, 60},
    {VF_PARAM_THRESHOLD_SLOPE, "threshold slope", 28, 20, 60},
    {VF_PARAM_NO_UPDATE_SCORE, "no update score", 5, 1, 35},
    {VF_PARAM_ADAPT_WEIGHT, "adapt weight", 9, 1, 9},
    {VF_PARAM_FEATURE_WEIGHT_SHARE, "feature weight share", 4, 0, 10},
    {VF_PARAM_UNUSED_9, "unused 9", 0, 0, 0},
    {VF_PARAM_NORMALISATION_MODE, "normalisation mode", 0, 0, 2},
    {VF_PARAM_COMPRESS_SIZE_LIMIT, "compress size limit", 0, 0, 1000},
    {VF_PARAM_TURN_RUN_LENGTH, "turn run length", 3, 2, 4},
    {VF_PARAM_COMPRESS_THINNING, "compress thinning", 0, 0, 35},
    {VF_PARAM_UNUSED_14, "unused 14", 0, 0, 0},
    {VF_PARAM_FEATURE_WEIGHT(1), "feature weight 1", 12, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(2), "feature weight 2", 12, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(3), "feature weight 3", 12, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(4), "feature weight 4", 11, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(5), "feature weight 5", 10, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(6), "feature weight 6", 6, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(7), "feature weight 7", 8, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(8), "feature weight 8", 8, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(9), "feature weight 9", 14, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(10), "feature weight 10", 14, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(11), "feature weight 11", 9, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(12), "feature weight 12", 7, 0, 20},
    {VF_PARAM_FEATURE_WEIGHT(13), "feature weight 13", 7, 0, 20},
    {VF_PARAM_CLASS_WEIGHT(0), "class weight 0", 52, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(1), "class weight 1", 60, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(2), "class weight 2", 68, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(3), "class weight 3", 76, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(4), "class weight 4", 84, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(5), "class weight 5", 92, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(6), "class weight 6", 100, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(7), "class weight 7", 108, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(8), "class weight 8", 116, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(9), "class weight 9", 124, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(10), "class weight 10", 132, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(11), "class weight 11", 140, 0, 200},
    {VF_PARAM_CLASS_WEIGHT(12), "class weight 12", 148, 0, 200},
    {VF_PARAM_TRACE, "trace", 3, 0, 255},
    {VF_PARAM_COMPRESS_BYTE_FORM, "compress byte form", 0, 0, 1},
    {VF_PARAM_ENROLL_FEATURE9_LIMIT, "enroll feature 9 limit", 33, 20, 40},
    {VF_PARAM_THRESHOLD_LIMIT3, "threshold limit 3", 29, 20, 40},
    {VF_PARAM_SIMPLICITY_T1, "simplicity T1", 90, 50, 150},
    {VF_PARAM_SIMPLICITY_T2, "simplicity T2", 1300, 1000, 2000},
};

// Positions are fixed (no search at run time): the identifiers must run 1, 2, ... in order.
constexpr bool rowsInIdentifierOrder() {
    for (int i = 0; i < kParamCount; ++i)
        if (kParamRows[i].id != i + 1) return false;
    return true;
}
static_assert(rowsInIdentifierOrder());
static_assert(kParamCount == VF_PARAM_COUNT);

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

const char* paramName(int32_t id) {
    return id >= 1 && id <= kParamCount ? kParamRows[id - 1].name : nullptr;
}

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
