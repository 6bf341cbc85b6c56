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
    driver.OnDialog(500, [&](Probe& p) {
        const framework::TaskbarState state = screen.Taskbar();
        EXPECT_EQ(state.title, "Test Dialog");
        EXPECT_TRUE(state.doneButtonVisible);
        EXPECT_TRUE(state.startIconVisible);
        p.End(1);
    });
    plain.DoModal();

    CFullDlg full;
    driver.OnDialog(500, [&](Probe& p) {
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
    driver.OnDialog(500, [&](Probe& p) {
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
        driver.OnDialog(500, [&](Probe& inner) {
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
    driver.OnDialog(500, [&](Probe& p) {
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
    } cases[] = {
        {{"prog"}, true, 1, false, {"prog"}},
        {{"prog", "--zoom", "2", "x"}, true, 2, false, {"prog", "x"}},
        {{"prog", "--zoom=3", "--fullscreen"}, true, 3, true, {"prog"}},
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
        EXPECT_EQ(options.fullscreen, c.fullscreen);
        ASSERT_EQ(argc, static_cast<int>(c.rest.size()));
        for (int i = 0; i < argc; ++i)
            EXPECT_EQ(argv[i], c.rest[i]);
    }
}

}  // namespace
