// Loading and handing out a feature vector directly, bypassing the capture.
#include "engine/state.h"
#include "engine/trace.h"

using namespace stylomatch;

namespace {

// Highest value a host may load; the output side caps at one more.
constexpr uint32_t kLargestInput = 998;
constexpr uint32_t kLargestOutput = 999;

}  // namespace

extern "C" {

VfStatus ePutFeatures(const uint32_t* features) {
    if (engine.initMarker != kInitMarker) return VF_NOT_INIT;
    if (features == nullptr) return VF_INPUT_ERROR;
    resetTraceBuffer();
    engine.featuresValid = 0;
    for (int i = 0; i < kFeatureCount; ++i) {
        // Values before a refused one stay replaced; the vector is invalid until the next load.
        if (features[i] > kLargestInput) return VF_BAD_FEATURE_DATA;
        engine.features[i] = static_cast<int32_t>(features[i]);
    }
    engine.featuresValid = 1;
    return VF_OK;
}

VfStatus eReturnFeatures(int32_t* features) {
    if (engine.initMarker != kInitMarker) return VF_NOT_INIT;
    if (features == nullptr) return VF_INPUT_ERROR;
    if (engine.featuresValid != 1) return VF_BAD_FEATURE_DATA;
    for (int i = 0; i < kFeatureCount; ++i) {
        const uint32_t v = static_cast<uint32_t>(engine.features[i]);
        features[i] = static_cast<int32_t>(v > kLargestOutput ? kLargestOutput : v);
    }
    return VF_OK;
}

}  // extern "C"
