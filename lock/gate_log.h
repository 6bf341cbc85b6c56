// What the gate tells the system's authentication log: each attempt's outcome with the count
// it left, the action after three failures, an attempt that could not be counted.
#pragma once

#include <cstdint>
#include <optional>

namespace scrivlock {

void LogGateVerdict(bool signature, bool recognised, uint32_t failCountAfter);
void LogUncountedAttempt();
// Before a hard reset (which may not return) `failCountAfter` is empty.
void LogFailAction(uint32_t action, std::optional<uint32_t> failCountAfter);

}  // namespace scrivlock
