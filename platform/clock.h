// The device clock: a millisecond tick count and the local time. Tests replace both through
// platform/clock_source.h.
#pragma once

#include <cstdint>

namespace platform {

struct LocalTime {
    int year;    // four digits
    int month;   // 1 to 12
    int day;     // 1 to 31
    int hour;    // 0 to 23
    int minute;  // 0 to 59
    int second;  // 0 to 59
};

// Milliseconds since an arbitrary start, monotonic, wrapping at 2^32.
uint32_t TickCount();
LocalTime CurrentLocalTime();

}  // namespace platform
