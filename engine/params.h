// The parameter table behind eSetParam, eReadParam and eReadParamAll.
#pragma once

#include <cstdint>

#include "engine/state.h"

namespace stylomatch {

// Value in effect of the row at table position n (identifier n + 1). Positions are fixed.
inline int32_t paramValue(int n) {
    return engine.paramTable[n].value;
}

// The same value read as unsigned, as the decision formulas take it.
inline uint32_t paramUnsigned(int n) {
    return static_cast<uint32_t>(engine.paramTable[n].value);
}

// Value in effect of parameter `id` (1 to 46).
inline int32_t param(int id) {
    return paramValue(id - 1);
}

// The parameter's name in the table (as its VF_PARAM_ identifier reads, in words); null
// for an identifier outside 1 to 46.
const char* paramName(int32_t id);

// Every row's value back to its default.
void restoreParamDefaults();

}  // namespace stylomatch
