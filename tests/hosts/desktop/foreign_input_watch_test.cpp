// The watch on other programs' input against a real X server (Xvfb): it sees every XTEST
// request that the server took before a sync, none of its own marks, and says so where the
// server has no RECORD.
#include "hosts/desktop/foreign_input_watch.h"

#include <gtest/gtest.h>
#include <stdlib.h>
// After the watch's header; Xlib's macros clash with other names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

#include "tests/hosts/desktop/x_session.h"

namespace {

using desktop::ForeignInputWatch;

class ForeignInputWatchTest : public ::testing::Test {
  protected:
    bool StartServer(const std::vector<std::string>& args = {}) {
        std::string error;
        if (!x_.Start(320, 240, &error, args)) {
            ADD_FAILURE() << error;
            return false;
        }
        setenv("DISPLAY", x_.Name().c_str(), 1);
        own_ = xcb_connect(x_.Name().c_str(), nullptr);
        return !xcb_connection_has_error(own_);
    }
    void TearDown() override {
        if (own_) xcb_disconnect(own_);
    }
    desktoptest::XSession x_;
    xcb_connection_t* own_ = nullptr;
};

TEST_F(ForeignInputWatchTest, EveryFakedRequestBeforeASyncIsSeen) {
    ASSERT_TRUE(StartServer());
    std::string why;
    std::unique_ptr<ForeignInputWatch> watch = ForeignInputWatch::Start(own_, &why);
    ASSERT_NE(watch, nullptr) << why;
    // Its own marks are not faked input.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(watch->Sync(2000));
    EXPECT_EQ(watch->FakedInputCount(), 0u);
    // What the server has taken is seen by the next sync, without waiting for it to come.
    x_.MoveTo(10, 10);
    x_.Button(true);
    x_.Button(false);
    x_.Key("a");
    x_.Sync();
    ASSERT_TRUE(watch->Sync(2000));
    EXPECT_EQ(watch->FakedInputCount(), 5u);
}

// XTEST lets a client ask for its input later: requests sent before the module started, to
// act once it has grabbed the pointer. They are seen when the server acts on them.
TEST_F(ForeignInputWatchTest, InputAskedForBeforeTheWatchIsSeenWhenItComes) {
    ASSERT_TRUE(StartServer());
    XTestFakeMotionEvent(x_.Dpy(), -1, 40, 40, 1500);
    XTestFakeButtonEvent(x_.Dpy(), 1, True, 100);
    XFlush(x_.Dpy());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string why;
    std::unique_ptr<ForeignInputWatch> watch = ForeignInputWatch::Start(own_, &why);
    ASSERT_NE(watch, nullptr) << why;
    ASSERT_TRUE(watch->Sync(2000));
    const uint64_t before = watch->FakedInputCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    x_.Sync();
    ASSERT_TRUE(watch->Sync(2000));
    // The motion and the press, each when the server made it.
    EXPECT_GE(watch->FakedInputCount() - before, 2u);
}

TEST_F(ForeignInputWatchTest, AServerWithoutRecordCannotBeWatched) {
    // Xvfb drops XTEST and RECORD together.
    ASSERT_TRUE(StartServer({"-extension", "RECORD"}));
    std::string why;
    EXPECT_EQ(ForeignInputWatch::Start(own_, &why), nullptr);
    EXPECT_EQ(why, "the X server has no RECORD extension");
}

}  // namespace
