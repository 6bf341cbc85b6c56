#include "trajectory_result.h"

#include <algorithm>

namespace smcli {

namespace {

double percentAbove(const std::vector<double>& sorted, double theta) {
    const auto at = std::upper_bound(sorted.begin(), sorted.end(), theta);
    return sorted.empty() ? 0.0 : 100.0 * double(sorted.end() - at) / double(sorted.size());
}

}  // namespace

std::vector<SweepPoint> ThresholdSweep(const std::vector<double>& genuine,
                                       const std::vector<double>& impostor) {
    std::vector<double> g = genuine, f = impostor, all;
    std::sort(g.begin(), g.end());
    std::sort(f.begin(), f.end());
    for (double s : g)
        if (s != kNoScore) all.push_back(s);
    for (double s : f)
        if (s != kNoScore) all.push_back(s);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    std::vector<SweepPoint> sweep;
    if (!all.empty()) sweep.push_back({all.front() - 1e-9, 100.0, 0.0});
    for (double theta : all)
        sweep.push_back({theta, percentAbove(g, theta), 100.0 - percentAbove(f, theta)});
    return sweep;
}

void ComputeTrajectoryRates(TrajectoryResult& r) {
    r.skilledCurve = ThresholdSweep(r.genuine, r.skilled);
    r.randomCurve = ThresholdSweep(r.genuine, r.random);
    r.skilledEer = FindEqualErrorRate(r.skilledCurve);
    r.randomEer = FindEqualErrorRate(r.randomCurve);
}

}  // namespace smcli
