#include "lockout_odds.h"

#include <algorithm>
#include <cmath>

namespace smcli {

LockoutOdds LockoutFromRejectionRate(double rejectionRate) {
    const double f = std::clamp(rejectionRate, 0.0, 1.0);
    LockoutOdds odds;
    odds.perUnlock = std::pow(f, kAttemptsPerUnlock);
    if (odds.perUnlock > 0.0) {
        odds.betweenWithReset = (1.0 - odds.perUnlock) / odds.perUnlock;
        odds.betweenWithDecrement = (1.0 - f) / odds.perUnlock;
    }
    return odds;
}

}  // namespace smcli
