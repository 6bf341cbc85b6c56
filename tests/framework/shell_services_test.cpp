// The shell's services: a dialog that hides the Done button and the Start icon gets a taskbar
// without them; top-level windows are found by class or title and brought to the front; the
// host options parse.
#include <QApplication>
#include <QPainter>

#include "fixture.h"
#include "framework/detail/window_widget.h"
#include "framework/device_screen.h"
#include "framework/host_options.h"
#include "test_dialogs.h"

using framework::CWnd;
using framework::testing::Probe;

namespace {

class CFullDlg : public framework::CDialog {
  public:
    CFullDlg() : CDialog(&testdlg::kTemplate) {}

  protected:
    bool OnInitDialog() override {
        framework::ShellHideDoneButton(*this);
        ModifyStyle(0, framework::style::kFullScreenNoCaption);
        CDialog::OnInitDialog();
        framework::ShellFullScreen(*this, framework::kShellHideStartIcon);
        return true;
    }
};

class ShellServicesTest : public FrameworkTest {};

TEST_F(ShellServicesTest, FullScreenDialogHasNoDoneButtonOrStartIcon) {
    framework::DeviceScreen& screen = framework::DeviceScreen::Current();
    framework::CDialog plain(&testdlg::kTemplate);
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        const framework::TaskbarState state = screen.Taskbar();
        EXPECT_EQ(state.title, "Test Dialog");
        EXPECT_TRUE(state.doneButtonVisible);
        EXPECT_TRUE(state.startIconVisible);
        p.End(1);
    });
    plain.DoModal();

    CFullDlg full;
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        const framework::TaskbarState state = screen.Taskbar();
        EXPECT_FALSE(state.doneButtonVisible);
        EXPECT_FALSE(state.startIconVisible);
        EXPECT_EQ(state.title, "");        // no caption
        EXPECT_FALSE(screen.PressDone());  // the hidden button does nothing
        EXPECT_FALSE(p.Dialog().HasEnded());
        EXPECT_TRUE(p.Dialog().GetStyle() & framework::style::kFullScreenNoCaption);
        EXPECT_TRUE(p.Dialog().GetStyle() & framework::style::kVisible);
        EXPECT_TRUE(p.Dialog().IsWindowVisible());
        framework::CRect window, client;
        p.Dialog().GetWindowRect(&window);
        p.Dialog().GetClientRect(&client);
        EXPECT_EQ(window, (framework::CRect{0, 24, 240, 320}));
        EXPECT_EQ(client, (framework::CRect{0, 0, 240, 296}));
        p.End(1);
    });
    full.DoModal();
    EXPECT_TRUE(screen.Taskbar().startIconVisible);
}

TEST_F(ShellServicesTest, TaskbarPainterHookSeesTheState) {
    framework::DeviceScreen& screen = framework::DeviceScreen::Current();
    QString seen;
    screen.SetTaskbarPainter([&](QPainter& p, const QRect& r, const framework::TaskbarState& s) {
        seen = s.title;
        p.fillRect(r, Qt::red);
    });
    framework::CDialog dlg(&testdlg::kTemplate);
    QImage image;
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        image = QImage(240, 320, QImage::Format_RGB32);
        screen.render(&image);
        p.End(1);
    });
    dlg.DoModal();
    EXPECT_EQ(seen, "Test Dialog");
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(5, 30) & 0xFFFFFF, 0xFFFFFFu);  // the dialog below the taskbar
}

TEST_F(ShellServicesTest, FindAndBringToFront) {
    // A settings form is open and a dialog of its own is on top of it; a second open request
    // brings the form forward and then the dialog that was active.
    framework::CDialog setup(testres::IDD_FORM);
    driver.OnDialog(testres::IDD_FORM, [&](Probe& p) {
        driver.OnDialog(testdlg::IDD_TEST, [&](Probe& inner) {
            CWnd* found = CWnd::FindWindow(nullptr, testres::kFormCaption);
            ASSERT_EQ(found, &setup);
            CWnd* active = CWnd::GetActiveWindow();
            EXPECT_EQ(active, &inner.Dialog());
            found->SetForegroundWindow();
            found->ShowWindow(framework::ShowCommand::Normal);
            EXPECT_EQ(framework::detail::TopLevelWidgets().front(), setup.Widget());
            active->SetForegroundWindow();
            active->ShowWindow(framework::ShowCommand::Show);
            EXPECT_EQ(CWnd::GetActiveWindow(), &inner.Dialog());
            EXPECT_EQ(CWnd::FindWindow(u"Dialog", u"Test Dialog"), &inner.Dialog());
            EXPECT_EQ(CWnd::FindWindow(u"NoSuchClass", nullptr), nullptr);
            inner.End(2);
        });
        framework::CDialog inner(&testdlg::kTemplate, &p.Dialog());
        inner.DoModal();
        p.End(2);
    });
    setup.DoModal();
    EXPECT_EQ(CWnd::FindWindow(nullptr, testres::kFormCaption), nullptr);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(ShellServicesTest, FullScreenHostKeepsTheDeviceGeometry) {
    framework::DeviceScreen& screen = framework::DeviceScreen::Current();
    framework::HostOptions options;
    options.fullscreen = true;
    framework::ShowDeviceScreen(screen, options);
    QApplication::processEvents();
    EXPECT_GE(screen.width(), 240);
    EXPECT_GE(screen.height(), 320);
    framework::CDialog dlg(&testdlg::kTemplate);
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        framework::CRect window;
        p.Dialog().GetWindowRect(&window);
        EXPECT_EQ(window, (framework::CRect{0, 24, 240, 320}));
        if (screen.width() > 240) {
            QImage image(screen.size(), QImage::Format_RGB32);
            screen.render(&image);
            EXPECT_EQ(image.pixel(screen.width() - 1, 5) & 0xFFFFFF, 0u);
        }
        p.End(1);
    });
    dlg.DoModal();
}

TEST(HostOptionsTest, ParsesAndRemovesItsOptions) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int zoom;
        bool fullscreen;
        std::vector<std::string> rest;
        bool zoomGiven = false;
    } cases[] = {
        {{"prog"}, true, 1, false, {"prog"}},
        {{"prog", "--zoom", "2", "x"}, true, 2, false, {"prog", "x"}, true},
        {{"prog", "--zoom=3", "--fullscreen"}, true, 3, true, {"prog"}, true},
        {{"prog", "--fullscreen", "--zoom=1"}, true, 1, true, {"prog"}, true},
        {{"prog", "--fullscreen", "--zoomx"}, true, 1, true, {"prog", "--zoomx"}},
        {{"prog", "--zoom"}, false, 1, false, {}},
        {{"prog", "--zoom", "0"}, false, 1, false, {}},
        {{"prog", "--zoom=2x"}, false, 1, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> storage = c.args;
        std::vector<char*> argv;
        for (std::string& s : storage)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.args.size());
        framework::HostOptions options;
        std::string error;
        const bool ok = framework::ParseHostOptions(argc, argv.data(), &options, &error);
        EXPECT_EQ(ok, c.ok) << c.args.size();
        if (!ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.zoom, c.zoom);
        EXPECT_EQ(options.zoomGiven, c.zoomGiven);
        EXPECT_EQ(options.fullscreen, c.fullscreen);
        ASSERT_EQ(argc, static_cast<int>(c.rest.size()));
        for (int i = 0; i < argc; ++i)
            EXPECT_EQ(argv[i], c.rest[i]);
    }
}

// Full screen: the largest whole zoom at which the device fits with its power control beside
// or below it, the device centred at that zoom.
TEST(HostOptionsTest, FullScreenTakesTheLargestZoomThatFitsAndCentresTheDevice) {
    const QSize power = framework::kFullScreenPowerSize;  // 64 x 28
    struct Case {
        QSize display;
        int zoom;
        QRect screen;  // at that zoom, in device pixels
        QRect power;
    } cases[] = {
        // 426 x 341 at zoom 3: 93 pixels each side, the button beside the screen's foot.
        {{1280, 1024}, 3, {93, 10, 240, 320}, {341, 302, 64, 28}},
        {{1920, 1080}, 3, {200, 20, 240, 320}, {448, 312, 64, 28}},
        {{1024, 768}, 2, {136, 32, 240, 320}, {384, 324, 64, 28}},
        {{800, 600}, 1, {280, 140, 240, 320}, {528, 432, 64, 28}},
        {{3840, 2160}, 6, {200, 20, 240, 320}, {448, 312, 64, 28}},
        // Portrait: at zoom 3 no room beside or below, so zoom 2 with the button beside.
        {{768, 1024}, 2, {72, 96, 240, 320}, {320, 388, 64, 28}},
        // Room below only.
        {{240, 400}, 1, {0, 40, 240, 320}, {176, 368, 64, 28}},
        // Exactly the device: no room anywhere, so the button lies over the corner.
        {{240, 320}, 1, {0, 0, 240, 320}, {176, 292, 64, 28}},
        {{480, 640}, 1, {120, 160, 240, 320}, {368, 452, 64, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display.width() << " x " << c.display.height());
        const int zoom = framework::FullScreenZoom(c.display, power);
        EXPECT_EQ(zoom, c.zoom);
        const QSize zoomed(c.display.width() / zoom, c.display.height() / zoom);
        const framework::FullScreenLayout layout = framework::LayoutFullScreen(zoomed, power);
        EXPECT_EQ(layout.screen, c.screen);
        EXPECT_EQ(layout.power, c.power);
        EXPECT_TRUE(QRect(QPoint(), zoomed).contains(layout.power));
        // Centred to the pixel.
        EXPECT_LE(std::abs((zoomed.width() - 240) - 2 * layout.screen.left()), 1);
        EXPECT_LE(std::abs((zoomed.height() - 320) - 2 * layout.screen.top()), 1);
    }
    // A display smaller than the device: zoom 1, the device at the top-left.
    EXPECT_EQ(framework::FullScreenZoom({200, 200}, power), 1);
    EXPECT_EQ(framework::LayoutFullScreen({200, 200}, power).screen, QRect(0, 0, 240, 320));
}

// A desktop window of the device's own (a setup beside the lock): as large as asked, unless the
// display's free area cannot hold it whole.
TEST(HostOptionsTest, WindowZoomIsTheLargestUpToTheAskedThatFits) {
    struct Case {
        QSize available;
        int preferred;
        int zoom;
    };
    const QSize window(256, 440);
    const Case cases[] = {
        {{1280, 1024}, 2, 2},                        // 512 x 880 fits
        {{1024, 740}, 2, 1},                         // a 768 display less its panel: 880 does not
        {{512, 880}, 2, 2},                          // exactly
        {{511, 880}, 2, 1},   {{3840, 2160}, 2, 2},  // never above the asked zoom
        {{3840, 2160}, 4, 4}, {{3840, 2160}, 9, 4},  // as far as the display holds it
        {{100, 100}, 2, 1},                          // nothing fits: the smallest
        {{0, 0}, 2, 1},                              // no screen measured
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available.width() << " x " << c.available.height()
                                        << " up to " << c.preferred);
        EXPECT_EQ(framework::WindowZoom(c.available, window, c.preferred), c.zoom);
    }
}

}  // namespace

// A window host lowers a zoom its window does not fit at, and says so only for a --zoom given.
TEST(HostOptionsTest, AZoomTooLargeForTheDisplayIsLoweredToTheLargestThatFits) {
    struct Case {
        QSize available;
        int zoom;
        bool given;
        bool fullscreen;
        int chosen;
        const char* note;
    };
    const QSize window(264, 370);
    const Case cases[] = {
        {{1280, 900},
         3,
         true,
         false,
         2,
         "--zoom 3 does not fit the display (1280 x 900 free); using --zoom 2"},
        {{1280, 1200}, 3, true, false, 3, ""},  // fits: as asked
        {{800, 600},
         4,
         true,
         false,
         1,
         "--zoom 4 does not fit the display (800 x 600 free); "
         "using --zoom 1"},
        {{800, 600}, 2, false, false, 1, ""},  // the default lowered without a note
        {{800, 600}, 4, true, true, 4, ""},    // full screen places the device itself
        {{}, 3, true, false, 3, ""},           // no display measured: left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.available.width() << " x " << c.available.height() << " zoom " << c.zoom);
        framework::HostOptions options;
        options.zoom = c.zoom;
        options.zoomGiven = c.given;
        options.fullscreen = c.fullscreen;
        EXPECT_EQ(framework::FitWindowZoom(&options, c.available, window), c.note);
        EXPECT_EQ(options.zoom, c.chosen);
    }
}
