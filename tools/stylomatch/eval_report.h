// The evaluation's results as a table for people and as JSON for scripts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arguments.h"
#include "equal_error_rate.h"
#include "eval_protocol.h"

namespace smcli {

struct EvalReport {
    std::string dataset;
    int writers = 0;
    EvalOptions options;
    EngineSettings settings;
    std::vector<SecResult> sweep;
    std::optional<EqualErrorRate> skilledEer, randomEer;
};

// Fills the two equal error rates from the sweep.
void ComputeEqualErrorRates(EvalReport& report);

std::string FormatEvalTable(const EvalReport& report);
std::string FormatEvalJson(const EvalReport& report);

}  // namespace smcli
