#include "framework/detail/test_clock.h"

#include <ctime>

#include "framework/detail/shared_state.h"
#include "platform/clock.h"

namespace framework::detail {
namespace {
constexpr char kSharedClock[] = "scriv.framework.testClock";
const uint32_t* g_localClock = nullptr;
bool g_following = false;

const uint32_t* ClockInForce() {
    if (g_localClock) return g_localClock;
    return static_cast<const uint32_t*>(SharedPointer(kSharedClock));
}
}  // namespace

const uint32_t* SetLocalTestClock(const uint32_t* now) {
    const uint32_t* previous = g_localClock;
    g_localClock = now;
    FollowTestClock();
    return previous;
}

const uint32_t* ShareTestClock(const uint32_t* now) {
    const auto* previous = static_cast<const uint32_t*>(SharedPointer(kSharedClock));
    SetSharedPointer(kSharedClock, const_cast<uint32_t*>(now));
    FollowTestClock();
    return previous;
}

void FollowTestClock() {
    const bool inForce = ClockInForce() != nullptr;
    if (inForce == g_following) return;
    g_following = inForce;
    if (!inForce) {
        platform::SetTickSource({});
        return;
    }
    platform::SetTickSource([] {
        if (const uint32_t* now = ClockInForce()) return *now;
        // The driver went away before this copy looked again: the monotonic clock, as ever.
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                     static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
    });
}

}  // namespace framework::detail
