// The equal error rate of a threshold sweep: where the false rejection and false
// acceptance curves cross, by linear interpolation between neighbouring settings.
#pragma once

#include <optional>
#include <span>

namespace smcli {

struct SweepPoint {
    double setting = 0;  // the swept value (the SEC factor)
    double frr = 0;      // percent
    double far = 0;      // percent
};

struct EqualErrorRate {
    double rate = 0;     // percent
    double setting = 0;  // interpolated setting where FRR = FAR
};

// Points in the order of the sweep. The first crossing wins; nullopt when the curves do
// not meet inside the sweep.
std::optional<EqualErrorRate> FindEqualErrorRate(std::span<const SweepPoint> sweep);

}  // namespace smcli
