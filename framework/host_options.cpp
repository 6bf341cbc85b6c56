#include "framework/host_options.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/device_screen.h"

namespace framework {
namespace {

// Between the device screen and the power control beside it.
constexpr int kPowerGap = 8;
// A sharp picture needs a whole zoom; a display this many times the device's size is beyond
// any tablet.
constexpr int kLargestZoom = 16;

bool ParseZoom(const char* text, int* zoom) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < 1 || value > 4) return false;
    *zoom = static_cast<int>(value);
    return true;
}

// Keeps the screen and the power control where LayoutFullScreen puts them, whatever size the
// window system gives the full-screen window.
class FullScreenPlacer : public QObject {
  public:
    FullScreenPlacer(QWidget* frame, DeviceScreen* screen, QWidget* power)
        : QObject(frame), m_frame(frame), m_screen(screen), m_power(power) {
        frame->installEventFilter(this);
    }
    void Place() {
        if (!m_screen) return;
        const FullScreenLayout layout =
            LayoutFullScreen(m_frame->size(), m_power ? m_power->size() : QSize());
        m_screen->move(layout.screen.topLeft());
        if (m_power) m_power->setGeometry(layout.power);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_frame && event->type() == QEvent::Resize) Place();
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* m_frame;
    QPointer<DeviceScreen> m_screen;
    QPointer<QWidget> m_power;
};

struct DisplaySize {
    QSize whole;
    QSize available;  // less the desktop's panels
};

// The primary display, measured by an application that lives only for the question.
DisplaySize MeasureDisplay(int argc, char** argv) {
    // The application takes its own options out of the arguments; the real one needs them.
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    int count = argc;
    QGuiApplication probe(count, args.data());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return {screen->size(), screen->availableGeometry().size()};
}

}  // namespace

bool ParseHostOptions(int& argc, char** argv, HostOptions* options, std::string* error) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* zoomText = nullptr;
        if (std::strcmp(arg, "--fullscreen") == 0) {
            options->fullscreen = true;
            continue;
        }
        if (std::strcmp(arg, "--zoom") == 0) {
            if (i + 1 >= argc) {
                if (error) *error = "--zoom needs a value (1 to 4)";
                return false;
            }
            zoomText = argv[++i];
        } else if (std::strncmp(arg, "--zoom=", 7) == 0) {
            zoomText = arg + 7;
        }
        if (zoomText) {
            if (!ParseZoom(zoomText, &options->zoom)) {
                if (error) *error = std::string("bad --zoom value '") + zoomText + "' (1 to 4)";
                return false;
            }
            options->zoomGiven = true;
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
    return true;
}

int FullScreenZoom(QSize display, QSize power) {
    int fits = 0;
    for (int zoom = kLargestZoom; zoom >= 1; --zoom) {
        const QSize zoomed(display.width() / zoom, display.height() / zoom);
        if (zoomed.width() < kScreenWidth || zoomed.height() < kScreenHeight) continue;
        if (fits == 0) fits = zoom;
        const FullScreenLayout layout = LayoutFullScreen(zoomed, power);
        if (!layout.power.intersects(layout.screen)) return zoom;
    }
    return std::max(fits, 1);
}

int WindowZoom(QSize available, QSize window, int preferred) {
    for (int zoom = std::min(preferred, kLargestZoom); zoom > 1; --zoom)
        if (window.width() * zoom <= available.width() &&
            window.height() * zoom <= available.height())
            return zoom;
    return 1;
}

std::string FitWindowZoom(HostOptions* options, QSize available, QSize window) {
    if (options->fullscreen || available.isEmpty()) return {};
    const int fits = WindowZoom(available, window, options->zoom);
    if (fits >= options->zoom) return {};
    const int asked = options->zoom;
    options->zoom = fits;
    if (!options->zoomGiven) return {};
    return "--zoom " + std::to_string(asked) + " does not fit the display (" +
           std::to_string(available.width()) + " x " + std::to_string(available.height()) +
           " free); using --zoom " + std::to_string(fits);
}

void FitWindowZoomToDisplay(HostOptions* options, int argc, char** argv, QSize window,
                            const char* program) {
    if (options->fullscreen || options->zoom <= 1 || QCoreApplication::instance()) return;
    const std::string note = FitWindowZoom(options, MeasureDisplay(argc, argv).available, window);
    if (!note.empty()) std::fprintf(stderr, "%s: %s\n", program, note.c_str());
}

FullScreenLayout LayoutFullScreen(QSize display, QSize power) {
    FullScreenLayout layout;
    const int left = std::max(0, (display.width() - kScreenWidth) / 2);
    const int top = std::max(0, (display.height() - kScreenHeight) / 2);
    layout.screen = QRect(left, top, kScreenWidth, kScreenHeight);
    const int right = display.width() - (left + kScreenWidth);
    const int below = display.height() - (top + kScreenHeight);
    if (right >= power.width() + kPowerGap && display.height() >= power.height()) {
        // Beside the screen's lower right corner, where a thumb finds it.
        layout.power = QRect(QPoint(layout.screen.right() + 1 + kPowerGap,
                                    std::max(0, layout.screen.bottom() + 1 - power.height())),
                             power);
    } else if (below >= power.height() + kPowerGap && display.width() >= power.width()) {
        layout.power = QRect(QPoint(std::max(0, layout.screen.right() + 1 - power.width()),
                                    layout.screen.bottom() + 1 + kPowerGap),
                             power);
    } else {
        layout.power = QRect(QPoint(std::max(0, display.width() - power.width()),
                                    std::max(0, display.height() - power.height())),
                             power);
    }
    return layout;
}

void ChooseFullScreenZoom(HostOptions* options, int argc, char** argv, QSize power) {
    if (!options->fullscreen || options->zoomGiven || QCoreApplication::instance()) return;
    const QSize display = MeasureDisplay(argc, argv).whole;
    if (!display.isEmpty()) options->zoom = FullScreenZoom(display, power);
}

void ApplyHostOptionsBeforeApplication(const HostOptions& options) {
    if (options.zoom > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(options.zoom));
    // Every pen report reaches the pen path, which paces them itself: Qt must not merge
    // motion that queued up, or each host would record a different pen.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
}

void ShowDeviceScreen(DeviceScreen& screen, const HostOptions& options, QWidget* power) {
    if (options.fullscreen) {
        if (QWidget* frame = screen.parentWidget()) {
            FullScreenPlacer* placer = nullptr;
            for (QObject* child : frame->children())
                if (auto* p = dynamic_cast<FullScreenPlacer*>(child)) placer = p;
            if (!placer) placer = new FullScreenPlacer(frame, &screen, power);
            // Without a window manager to honour the full-screen state the window covers the
            // display by its own geometry.
            frame->setGeometry(frame->screen()->geometry());
            frame->showFullScreen();
            placer->Place();
            frame->activateWindow();
            return;
        }
        // The window takes the whole display; the device's 240 x 320 stay at its top-left.
        screen.setMinimumSize(kScreenWidth, kScreenHeight);
        screen.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        screen.showFullScreen();
    } else {
        screen.show();
    }
    screen.activateWindow();
}

}  // namespace framework
