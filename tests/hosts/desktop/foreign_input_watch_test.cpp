// The watch on other programs' input against a real X server (Xvfb): it sees every XTEST
// request that the server took before a sync, none of its own marks, and says so where the
// server has no RECORD.
#include "hosts/desktop/foreign_input_watch.h"

#include <gtest/gtest.h>
#include <stdlib.h>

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

TEST_F(ForeignInputWatchTest, AServerWithoutRecordCannotBeWatched) {
    // Xvfb drops XTEST and RECORD together.
    ASSERT_TRUE(StartServer({"-extension", "RECORD"}));
    std::string why;
    EXPECT_EQ(ForeignInputWatch::Start(own_, &why), nullptr);
    EXPECT_EQ(why, "the X server has no RECORD extension");
}

}  // namespace
