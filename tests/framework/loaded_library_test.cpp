// A library loaded with dlopen carries its own copy of the framework, as the applet library
// does: its artwork loads, and its dialogs and message boxes appear on the host's screen and
// are driven by the host's test driver.
#include <dlfcn.h>

#include "fixture.h"
#include "framework/device_screen.h"
#include "framework/dialog.h"

using framework::testing::Probe;

namespace {

class LoadedLibraryTest : public FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        m_library = dlopen(SCRIV_LIBRARY_PROBE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
    }
    void TearDown() override {
        if (m_library) dlclose(m_library);
        FrameworkTest::TearDown();
    }
    template <typename F>
    F Function(const char* name) {
        return reinterpret_cast<F>(dlsym(m_library, name));
    }
    void* m_library = nullptr;
};

TEST_F(LoadedLibraryTest, ImagesLoadFromTheLibrary) {
    auto width = Function<int (*)(int)>("ScrivProbeImageWidth");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width(141), 83);
    EXPECT_EQ(width(142), 83);
    EXPECT_EQ(width(147), 240);
    EXPECT_EQ(width(999), -1);
}

TEST_F(LoadedLibraryTest, DialogsOfTheLibraryRunOnTheHostsScreen) {
    auto run = Function<int (*)(int)>("ScrivProbeRunDialog");
    auto box = Function<int (*)(const char16_t*)>("ScrivProbeMessageBox");
    ASSERT_NE(run, nullptr);
    ASSERT_NE(box, nullptr);
    framework::DeviceScreen* screen = &m_screen->Screen();
    driver.OnDialog(133, [&](Probe& p) {
        EXPECT_EQ(p.Dialog().Widget()->parentWidget(), screen);
        EXPECT_EQ(framework::CWnd::FindWindow(nullptr, u"Password"), &p.Dialog());
        EXPECT_FALSE(screen->Taskbar().title.isEmpty());
        EXPECT_TRUE(p.Type(1001, u"abc"));
        EXPECT_EQ(p.Text(1001), u"abc");
        p.Click(framework::IDCANCEL);
    });
    // The preference control's class was registered by this copy of the framework.
    EXPECT_EQ(run(133), framework::IDCANCEL);

    driver.OnMessageBox(u"Continue?", [&](Probe& p) {
        EXPECT_TRUE(p.IsMessageBox());
        EXPECT_EQ(p.Caption(), u"Scrivlock");
        EXPECT_EQ(p.Dialog().Widget()->parentWidget(), screen);
        p.Answer(framework::IDNO);
    });
    EXPECT_EQ(box(u"Continue?"), framework::IDNO);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_EQ(driver.Events().size(), 2u);
}

TEST_F(LoadedLibraryTest, TheLibrarysClockFollowsTheDriverWhenShared) {
    auto run = Function<int (*)(int)>("ScrivProbeRunDialog");
    auto tick = Function<uint32_t (*)()>("ScrivProbeTick");
    ASSERT_NE(tick, nullptr);
    driver.SetNow(5);
    driver.OnDialog(136, [&](Probe& p) {
        EXPECT_NE(tick(), driver.Now());  // the library keeps real time
        p.End(1);
    });
    run(136);
    driver.ShareClockWithLoadedLibraries();
    driver.OnDialog(136, [&](Probe& p) {
        EXPECT_EQ(tick(), driver.Now());
        driver.Advance(250);
        EXPECT_EQ(tick(), driver.Now());
        p.End(1);
    });
    EXPECT_EQ(run(136), 1);
    {
        framework::testing::Driver inner;
        inner.ShareClockWithLoadedLibraries();
        inner.SetNow(77);
        EXPECT_EQ(tick(), 77u);
    }
    EXPECT_EQ(tick(), driver.Now());
}

}  // namespace
