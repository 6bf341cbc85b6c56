// What a false rejection rate means for an owner at the power-on gate.
//
// An unlock is a series of genuine attempts that ends at the first pass or at the third
// failure, where the gate runs the owner's fail action (a lockout). Attempts are taken to
// fail independently, each at the measured rate f, so an unlock that starts from a fail
// count of 0 locks out with f^3. What follows a lockout depends on the action:
// - Reset stores a count of 0, so every unlock is alike; between two lockouts lie on average
//   (1 - f^3) / f^3 passing unlocks.
// - Hard-reset erases the device at the first lockout; (1 - f^3) / f^3 passing unlocks come
//   before it, and the same again after each new setup.
// - Decrement stores a count of 2, so every unlock until the next pass has one attempt and
//   locks out again with f. In the long run a pass comes with f^3 / (1 - f) lockouts, so
//   (1 - f) / f^3 passing unlocks lie between two lockouts.
#pragma once

#include <optional>

namespace smcli {

// The gate's limit of failures in a row.
inline constexpr int kAttemptsPerUnlock = 3;

struct LockoutOdds {
    double perUnlock = 0.0;  // chance that an unlock from a fail count of 0 locks out
    // Mean number of passing unlocks between two lockouts; none when no attempt was rejected.
    std::optional<double> betweenWithReset;  // also before a hard reset
    std::optional<double> betweenWithDecrement;
};

// `rejectionRate` is a fraction, 0 to 1.
LockoutOdds LockoutFromRejectionRate(double rejectionRate);

}  // namespace smcli
