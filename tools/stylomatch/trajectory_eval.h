// The evaluation protocol of eval_protocol.h for the trajectory verifier, on the same
// trials: per writer the references come from S1..S<enroll>; genuine S11..S20, skilled
// forgeries S21..S40 and the other writers' S11..S20 are scored against them. The scores
// give the equal error rates over the threshold; the rates at the chosen threshold come
// from the verdicts. With `adapt` the genuine tests run in order and a score well inside
// the threshold becomes an adapted reference by the gate's rule; the forgeries then meet
// the references the last genuine test left, and once more in order with every forgery
// well inside the threshold adopted in its turn (the poisoning).
#pragma once

#include "trajectory_result.h"
#include "trajectory_run.h"

namespace smcli {

TrajectoryResult RunTrajectoryEvaluation(const DatasetIndex& index, const SampleSet& samples,
                                         const EvalOptions& options, double theta, int32_t source);

}  // namespace smcli
