// Replacing the device clock's sources, process-wide (every library of the process reads the
// one clock of libscrivplatform.so): the tests' interface, for the framework's test driver and
// the tests' fixtures. Shipped code reads the clock and never sets it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace platform {

// An empty function restores the real source.
void SetTickSource(std::function<uint32_t()> source);
void SetLocalTimeSource(std::function<LocalTime()> source);

}  // namespace platform
