// Command-line options of the programs that host the device screen on a desktop or a tablet:
//   --zoom N       draw the screen N times larger (1 to 4); geometry stays in device pixels
//   --fullscreen   the screen takes the whole display (a handheld running Linux): the device
//                  at the largest zoom that fits, centred, dark around it; --zoom overrides
#pragma once

#include <QRect>
#include <QSize>
#include <string>

class QWidget;

namespace framework {

class DeviceScreen;

struct HostOptions {
    int zoom = 1;
    bool zoomGiven = false;  // --zoom was on the command line
    bool fullscreen = false;
};

// Reads and removes the options above from argv; false with a message on a bad value.
bool ParseHostOptions(int& argc, char** argv, HostOptions* options, std::string* error);

// The power control a full-screen host puts beside the device screen, in device pixels.
inline constexpr QSize kFullScreenPowerSize{64, 28};

// Full screen on a display of `display` pixels: the largest zoom at which the device screen
// fits with `power` beside or below it; where no zoom leaves room for it, the largest at
// which the screen alone fits (then `power` lies over a corner of the display).
int FullScreenZoom(QSize display, QSize power);
// A window of `window` device pixels on a display whose free area is `available` pixels: the
// largest zoom up to `preferred` at which it fits whole, and 1 where none does.
int WindowZoom(QSize available, QSize window, int preferred);
// A window host's zoom on a display whose free area is `available` device pixels: a zoom the
// window does not fit at becomes the largest it fits at (WindowZoom). Returns the note for the
// user when a --zoom given on the command line was lowered, else "".
std::string FitWindowZoom(HostOptions* options, QSize available, QSize window);
// The same on the display the application will open, measured with a short-lived application
// (so before the QApplication is made), with the note on standard error under `program`'s
// name. Full screen and an unmeasurable display leave the zoom alone. argv is left as it is.
void FitWindowZoomToDisplay(HostOptions* options, int argc, char** argv, QSize window,
                            const char* program);
// Where the device screen (centred) and `power` go on a display of `display` device pixels,
// that is its pixels at the zoom in effect.
struct FullScreenLayout {
    QRect screen;
    QRect power;
};
FullScreenLayout LayoutFullScreen(QSize display, QSize power);
// Full screen without --zoom: measures the display (with a short-lived application, so it
// must run before the QApplication is made) and takes FullScreenZoom for the host's power
// control. argv is left as it is.
void ChooseFullScreenZoom(HostOptions* options, int argc, char** argv, QSize power);

// Must run before the QApplication is made: the zoom becomes Qt's scale factor, and Qt keeps
// every pen report.
void ApplyHostOptionsBeforeApplication(const HostOptions& options);
// Full screen with the screen inside a host's window (its parent): that window takes the
// display, the screen and `power` placed by LayoutFullScreen. A screen of its own takes the
// display itself, the device at its top-left.
void ShowDeviceScreen(DeviceScreen& screen, const HostOptions& options, QWidget* power = nullptr);

}  // namespace framework
