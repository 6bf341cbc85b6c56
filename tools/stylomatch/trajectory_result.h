// What the trajectory verifier scored on an evaluation's trials, and the rates that
// follow: equal error rates over the threshold, verdicts at the chosen one.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "equal_error_rate.h"
#include "eval_protocol.h"
#include "stylotrace.h"

namespace smcli {

// A signature that gives no score (a status other than TR_OK) is never accepted.
inline constexpr double kNoScore = std::numeric_limits<double>::infinity();

struct TrajectoryResult {
    double theta = TR_THRESHOLD;
    std::vector<int> notEnrolled;
    int enrolled = 0;
    std::vector<double> genuine, skilled, random;  // scores, kNoScore where none
    TrialCount genuineAt, skilledAt, randomAt;     // verdicts at theta
    std::map<int, TrialCount> genuineByWriter;     // verdicts at theta
    int adaptations = 0;                           // references adopted (with adapt)
    int adaptedLimit = 0;  // adapted references the gate keeps beside the enrollment ones
    // With adapt, what an adopted forgery does: skilled trials that would have adapted the
    // references, and the skilled trials once more in order with each of those adopted in
    // its turn, as the gate would.
    TrialCount skilledAdapting, skilledAdoptedInTurn;
    std::vector<SweepPoint> skilledCurve, randomCurve;  // over the threshold, ascending
    std::optional<EqualErrorRate> skilledEer, randomEer;

    double frr() const { return genuineAt.rejectedPercent(); }
    double skilledFar() const { return skilledAt.acceptedPercent(); }
    double randomFar() const { return randomAt.acceptedPercent(); }
};

// FRR and FAR over every threshold at which a score changes side, ascending.
std::vector<SweepPoint> ThresholdSweep(const std::vector<double>& genuine,
                                       const std::vector<double>& impostor);

// Fills the curves and equal error rates from the scores.
void ComputeTrajectoryRates(TrajectoryResult& result);

}  // namespace smcli
