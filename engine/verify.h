// The decision behind eVerify: dispatch by signature count, simplicity test, scoring.
#pragma once

#include <cstdint>

#include "engine/state.h"

namespace stylomatch {

// Outcomes of one decision; eVerify maps them to its result codes.
enum DecisionOutcome : int32_t {
    kOutcomeExactMatch = 0,
    kOutcomePassUpdate = 1,
    kOutcomePassNoUpdate = 2,
    kOutcomeFail = 3,
    kOutcomeEnrollFailed = 4,
    kOutcomeTooSimple = 10,
    kOutcomeUnknown = -1,  // no spread class found: never with a full rank list
};

VfStatus outcomeStatus(int32_t outcome);

// Computes T1 and T2 from the capture statistics (kept in the engine across calls) and
// reports whether the sign is too simple to enroll.
bool signTooSimple();

// The decision on the working record `w`; fills the decision values and the report.
int32_t decide(TemplateRecord& w);

}  // namespace stylomatch
