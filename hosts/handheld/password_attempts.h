// The shell prompt's record of wrong guesses in a row, and the wait they earn. The shell's own
// prompt is the platform's last resort, so it rate-limits the way a phone does:
//
//   the first five wrong guesses are free; after the 5th the next guess waits 30 s, after the
//   6th 1 min, the 7th 5 min, the 8th 15 min, and from the 9th on 1 hour each.
//
// The count and the time of the last wrong guess live in the device's registry (HKLM
// Software\Handheld "PasswordFailures": a 4-byte count and an 8-byte time in seconds, both
// little-endian, in one value so that they change together), so they outlast restarts and
// power cycles; only the right password clears them. Times are the device clock's. A record
// stamped later than the clock reads now (the clock was set back) is stamped again with now:
// setting the clock back never shortens a wait, at most it starts it over.
#pragma once

#include <cstdint>
#include <optional>

namespace handheld {

struct PasswordFailures {
    uint32_t count = 0;
    int64_t last = 0;  // device clock, seconds
};

// nullopt when the registry cannot be read. A value that is not a record counts as the longest
// wait, from now.
std::optional<PasswordFailures> ReadPasswordFailures();
bool WritePasswordFailures(const PasswordFailures& failures);

// Seconds the next guess waits after `count` wrong ones in a row.
uint32_t WaitAfterFailures(uint32_t count);
// The device clock (its local time) in seconds.
int64_t DeviceClockSeconds();
// Seconds left before the next guess may be checked.
int64_t SecondsToWait(const PasswordFailures& failures, int64_t now);
// A record from the future (the clock was set back) counts from now; true when it changed.
bool ClampToClock(PasswordFailures& failures, int64_t now);

}  // namespace handheld
