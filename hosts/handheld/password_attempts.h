// The shell prompt's record of wrong guesses in a row, and the wait they earn. The shell's own
// prompt is the platform's last resort, so it rate-limits the way a phone does:
//
//   the first five wrong guesses are free; after the 5th the next guess waits 30 s, after the
//   6th 1 min, the 7th 5 min, the 8th 15 min, and from the 9th on 1 hour each.
//
// The count and the part of the wait still to run live in the device's registry (HKLM
// Software\Handheld "PasswordFailures": a 4-byte count and an 8-byte time in milliseconds, both
// little-endian, in one value so that they change together), so they outlast restarts and
// power cycles; only the right password clears them. The wait runs down on the monotonic tick
// while the prompt is up, never on the device clock: no clock set back or forward shortens it.
// A restart or a kill gives back at most the little that had run since it was last stored.
#pragma once

#include <cstdint>
#include <optional>

namespace handheld {

struct PasswordFailures {
    uint32_t count = 0;
    int64_t waitMs = 0;  // of the wait before the next guess, still to run
};

// nullopt when the registry cannot be read. A value that is not a record counts as the longest
// wait; a wait longer than its count earns (a record of an older version) is cut to it.
std::optional<PasswordFailures> ReadPasswordFailures();
bool WritePasswordFailures(const PasswordFailures& failures);

// Seconds the next guess waits after `count` wrong ones in a row.
uint32_t WaitAfterFailures(uint32_t count);
// The record after one more wrong guess: its whole wait still to run.
PasswordFailures AfterWrongGuess(const PasswordFailures& failures);
// The wait less `elapsedMs`, never below 0; true when the whole seconds left changed by a
// step worth storing (every 10 s, and the end).
bool RunDown(PasswordFailures& failures, uint32_t elapsedMs);
// Whole seconds left, rounded up.
int64_t SecondsToWait(const PasswordFailures& failures);

}  // namespace handheld
