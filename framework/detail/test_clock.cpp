#include "framework/detail/test_clock.h"

#include <ctime>

#include "framework/detail/shared_state.h"
#include "platform/clock.h"

namespace framework::detail {
namespace {
constexpr char kTestClock[] = "scriv.framework.testClock";
bool g_following = false;
}  // namespace

const uint32_t* PublishTestClock(const uint32_t* now) {
    const auto* previous = static_cast<const uint32_t*>(SharedPointer(kTestClock));
    SetSharedPointer(kTestClock, const_cast<uint32_t*>(now));
    FollowTestClock();
    return previous;
}

void FollowTestClock() {
    const bool published = SharedPointer(kTestClock) != nullptr;
    if (published == g_following) return;
    g_following = published;
    if (!published) {
        platform::SetTickSource({});
        return;
    }
    platform::SetTickSource([] {
        if (auto* now = static_cast<const uint32_t*>(SharedPointer(kTestClock))) return *now;
        // The driver went away before this copy noticed: the monotonic clock, as the device's.
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                     static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
    });
}

}  // namespace framework::detail
