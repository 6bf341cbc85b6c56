// Which pen strokes may reach the device screen. A stroke there writes on the gate's pad or
// taps its buttons, so it is only delivered while the X server is watched for input that
// other programs make (foreign_input_watch.h) and none has come: before a lift is delivered
// (a lift is what taps Accept) the watch has seen everything up to it. Once faked input came,
// the pad may hold strokes that are not the owner's: nothing more reaches it, the lock says
// why and leaves (nothing judged, nothing counted), and the next input brings a fresh pad.
// Without a watch the pen never reaches the device screen. The lock's own controls (the
// account password) take the pen in every case; the keyboard is unchanged.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "hosts/desktop/foreign_input_watch.h"
#include "hosts/desktop/pen_grab.h"

class QWidget;

namespace desktop {

inline constexpr char kForeignInputNote[] =
    "Signature not judged: input from another program was refused.";

class PenGuard : public QObject {
  public:
    struct Hooks {
        std::function<void(const QString&)> note;
        std::function<bool()> mayLeave;  // false while the owner types a password
        std::function<void()> leave;
    };
    // `watch` null: the server cannot be watched (`why`). `ignoreFakedInput` only in the test
    // build, whose hand is XTEST input.
    PenGuard(std::unique_ptr<ForeignInputWatch> watch, const std::string& why,
             bool ignoreFakedInput, QWidget* window, int zoom, QWidget* deviceScreen, Hooks hooks);

    // Whether `pen` may be delivered.
    bool Admit(const PenEvent& pen);
    bool Watching() const { return m_watch != nullptr; }

  private:
    bool Faked();
    void Refuse(const QString& note);

    std::unique_ptr<ForeignInputWatch> m_watch;
    bool m_ignoreFaked;
    QWidget* m_window;
    int m_zoom;
    QWidget* m_screen;
    Hooks m_hooks;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_leave;
    bool m_refused = false;
    bool m_strokeOnScreen = false;
};

}  // namespace desktop
