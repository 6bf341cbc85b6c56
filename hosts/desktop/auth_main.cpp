// auth_scrivlock: the xsecurelock authentication module of Scrivlock. xsecurelock starts it at
// the first key or motion on the locked screen, with the lock window in $XSCREENSAVER_WINDOW
// and the keystrokes on standard input; exit status 0 unlocks the session, anything else
// (a crash included) keeps it locked.
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/display_check.h"
#include "hosts/desktop/desktop_lock.h"
#include "hosts/desktop/foreign_input_watch.h"
#include "hosts/desktop/keystrokes.h"
#include "hosts/desktop/lock_layout.h"
#include "hosts/desktop/lock_window_watch.h"
#include "hosts/desktop/pen_delivery.h"
#include "hosts/desktop/pen_grab.h"
#include "hosts/desktop/pen_guard.h"
#include "hosts/desktop/test_input.h"
#include "hosts/desktop/verbose_log.h"
#include "platform/auth_log.h"

namespace {

// A verbose module shows what it gives the system log, for the tests that read it back.
class VerboseAuthLog : public platform::AuthLogSink {
  public:
    void Write(const platform::AuthLogEntry& entry) override {
        desktop::VerboseLine("auth_scrivlock: system log: %s", entry.text.c_str());
    }
};

bool ParseWindow(const char* text, xcb_window_t* window) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (*end || value == 0 || value > 0xffffffffUL) return false;
    *window = static_cast<xcb_window_t>(value);
    return true;
}

// The lock window's size, asked on a connection of our own before Qt makes its.
bool WindowSize(xcb_window_t window, int* width, int* height) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const bool ok = g != nullptr;
    if (g) {
        *width = g->width;
        *height = g->height;
    }
    std::free(g);
    xcb_disconnect(c);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The lock window is an X11 window: the module speaks to the display xsecurelock runs on.
    if (!framework::RequireDisplay("auth_scrivlock", "xcb")) return desktop::kExitLocked;
    // The tests' build tells them what it does; the shipped one only when asked.
    if (desktop::TestInputAllowed()) desktop::SetVerbose(true);
    static VerboseAuthLog verboseLog;
    if (desktop::Verbose()) platform::AddAuthLogSink(&verboseLog);
    xcb_window_t saver = 0;
    if (!ParseWindow(std::getenv("XSCREENSAVER_WINDOW"), &saver)) {
        std::fputs("auth_scrivlock: run by xsecurelock: $XSCREENSAVER_WINDOW names no window\n",
                   stderr);
        return desktop::kExitLocked;
    }
    int width = 0;
    int height = 0;
    if (!WindowSize(saver, &width, &height)) {
        std::fputs("auth_scrivlock: cannot reach the lock window\n", stderr);
        return desktop::kExitLocked;
    }
    const desktop::LockLayout layout = desktop::FitDeviceScreen(width, height);
    // Exactly the zoom of the layout: no scaling of the session's own.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_SCALE_FACTOR", std::to_string(layout.zoom).c_str(), 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    // Every pen sample counts: Qt must not merge motion events that queue up.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    app.setApplicationName("auth_scrivlock");
    app.setQuitOnLastWindowClosed(false);

    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) {
        std::fputs("auth_scrivlock: not on X11\n", stderr);
        return desktop::kExitLocked;
    }
    xcb_connection_t* connection = x11->connection();

    desktop::DesktopLock lock(layout, desktop::EndSessionCommand(), desktop::LockoutMinuteMs(),
                              desktop::StopsAtTheLockout());
    QWidget* window = lock.Window();
    window->winId();
    QWindow* foreign = QWindow::fromWinId(saver);
    window->windowHandle()->setParent(foreign);
    window->setGeometry(0, 0, layout.width, layout.height);
    window->show();
    // xsecurelock leaves its window unmapped for the module to show.
    xcb_map_window(connection, saver);
    xcb_flush(connection);

    desktop::VerboseLine("auth_scrivlock: lock window %u, %d x %d", saver, width, height);
    desktop::LockWindowWatch resized(connection, saver, width, height,
                                     [&lock] { lock.LeaveLocked("the lock window changed size"); });
    app.installNativeEventFilter(&resized);

    // Watching starts before the grabs: no event of a grabbed pointer comes before it.
    std::string unwatched = "the X server has no RECORD extension";
    std::unique_ptr<desktop::ForeignInputWatch> watch =
        desktop::ActAsWithoutRecord() ? nullptr
                                      : desktop::ForeignInputWatch::Start(connection, &unwatched);
    desktop::PenGuard guard(
        std::move(watch), unwatched, desktop::TestInputAllowed(), window, layout.zoom,
        lock.DeviceScreen(),
        {[&lock](const QString& text) { lock.ShowNote(text); },
         [&lock] { return !lock.AccountOpen(); },
         [&lock] { lock.LeaveLocked("input from another program was refused"); }});
    desktop::VerboseLine("auth_scrivlock: %s", guard.Watching()
                                                   ? "other programs' input is watched"
                                                   : "other programs' input cannot be watched");
    desktop::PenDelivery delivery(window, layout.zoom);
    desktop::PenGrab grab(
        connection, static_cast<xcb_window_t>(window->winId()), desktop::TestInputAllowed(),
        [&delivery, &guard](const desktop::PenEvent& pen) {
            if (guard.Admit(pen)) delivery.Deliver(pen);
        },
        [&lock] { lock.Touched(); });
    app.installNativeEventFilter(&grab);
    desktop::VerboseLine("auth_scrivlock: %zu pointers grabbed, %zu test devices refused",
                         grab.GrabbedCount(), grab.RefusedCount());

    desktop::Keystrokes keys(
        0,
        [&lock] {
            lock.Touched();
            return lock.KeyTarget();
        },
        [&lock] {
            std::fputs("auth_scrivlock: xsecurelock closed the keyboard\n", stderr);
            lock.LeaveLocked("xsecurelock closed the keyboard");
        });

    QTimer::singleShot(0, &lock, [&lock] { lock.Run(); });
    app.exec();
    // The event loop only ends when nothing could unlock.
    return desktop::kExitLocked;
}
