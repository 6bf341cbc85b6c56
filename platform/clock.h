// The device clock: a millisecond tick count and the local time, both replaceable by tests.
#pragma once

#include <cstdint>
#include <functional>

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

// Tests replace the sources; an empty function restores the real one.
void SetTickSource(std::function<uint32_t()> source);
void SetLocalTimeSource(std::function<LocalTime()> source);

}  // namespace platform
