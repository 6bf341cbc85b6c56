#include "equal_error_rate.h"

namespace smcli {

std::optional<EqualErrorRate> FindEqualErrorRate(std::span<const SweepPoint> sweep) {
    for (size_t i = 0; i < sweep.size(); ++i) {
        const SweepPoint& a = sweep[i];
        const double da = a.far - a.frr;
        if (da == 0) return EqualErrorRate{a.frr, a.setting};
        if (i + 1 == sweep.size()) break;
        const SweepPoint& b = sweep[i + 1];
        const double db = b.far - b.frr;
        if ((da < 0) == (db < 0) || db == 0) continue;  // same side; an exact hit comes next
        const double t = da / (da - db);
        return EqualErrorRate{a.frr + t * (b.frr - a.frr), a.setting + t * (b.setting - a.setting)};
    }
    return std::nullopt;
}

}  // namespace smcli
