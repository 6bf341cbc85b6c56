// The evaluation's results as a table for people and as JSON for scripts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arguments.h"
#include "equal_error_rate.h"
#include "eval_protocol.h"
#include "trajectory_result.h"

namespace smcli {

struct EvalReport {
    std::string dataset;
    int writers = 0;
    EvalOptions options;
    EngineSettings settings;
    std::vector<SecResult> sweep;
    std::optional<EqualErrorRate> skilledEer, randomEer;
    int defaultSec = 5;    // the applet's SEC factor out of the box
    int chosenSec = 5;     // the designed engine's column beside the trajectory verifier
    bool designed = true;  // the designed engine's sweep ran
    std::optional<TrajectoryResult> trajectory;  // the trajectory verifier ran
    bool perWriter = false;                      // each writer's FRR as well
};

// Every line of the table fits this many columns.
inline constexpr size_t kEvalTableColumns = 100;

// Fills the two equal error rates from the sweep.
void ComputeEqualErrorRates(EvalReport& report);

std::string FormatEvalTable(const EvalReport& report);
std::string FormatEvalJson(const EvalReport& report);

}  // namespace smcli
