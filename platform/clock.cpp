#include "platform/clock.h"

#include <ctime>
#include <utility>

#include "platform/clock_source.h"

namespace platform {
namespace {

std::function<uint32_t()>& tickSource() {
    static std::function<uint32_t()> source;
    return source;
}

std::function<LocalTime()>& localTimeSource() {
    static std::function<LocalTime()> source;
    return source;
}

}  // namespace

uint32_t TickCount() {
    if (tickSource()) return tickSource()();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Wraps like the device's tick counter.
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

LocalTime CurrentLocalTime() {
    if (localTimeSource()) return localTimeSource()();
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

void SetTickSource(std::function<uint32_t()> source) {
    tickSource() = std::move(source);
}
void SetLocalTimeSource(std::function<LocalTime()> source) {
    localTimeSource() = std::move(source);
}

}  // namespace platform
