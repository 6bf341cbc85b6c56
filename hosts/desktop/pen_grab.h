// The pen of a locked desktop. xsecurelock holds the master pointer, so neither core nor
// ordinary XInput 2 events reach the module, and its own pointer grab fails. Grabbing each
// slave pointer with XIGrabDevice works while xsecurelock holds the master: their press,
// motion and release events then arrive with positions and the server's millisecond times,
// through Qt's native event filter (Qt makes no mouse events of them). Pointers plugged in
// later are grabbed when the server announces them.
//
// XTEST devices carry input that any X client can fake; they stay ungrabbed (their input
// goes to xsecurelock, which only wakes the lock with it) unless test input is allowed.
// Every other pointer, key or touch event that reaches the module's windows (from a master
// device that a client added, which xsecurelock has not grabbed) is dropped before Qt sees it.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace desktop {

struct PenEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    double x = 0;  // in the grab window, in its pixels
    double y = 0;
    uint32_t time = 0;  // the server's milliseconds
    int device = 0;
};

// Whether a slave pointer is an XTEST device, by the server's name or its "XTEST Device"
// property.
bool IsTestDeviceName(const std::string& name);

class PenGrab : public QAbstractNativeEventFilter {
  public:
    using Sink = std::function<void(const PenEvent&)>;
    using Activity = std::function<void()>;
    // Grabs now; `activity` hears of any input from a grabbed device (also hover motion).
    PenGrab(xcb_connection_t* connection, xcb_window_t window, bool allowTestDevices, Sink sink,
            Activity activity);
    ~PenGrab() override;
    PenGrab(const PenGrab&) = delete;
    PenGrab& operator=(const PenGrab&) = delete;

    size_t GrabbedCount() const { return m_grabbed.size(); }
    size_t RefusedCount() const { return m_refused.size(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    void GrabAll();
    bool IsTestDevice(uint16_t device, const std::string& name);
    void Handle(uint16_t type, const void* event);

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    bool m_allowTestDevices;
    Sink m_sink;
    Activity m_activity;
    uint8_t m_opcode = 0;
    xcb_atom_t m_testAtom = XCB_NONE;
    std::set<uint16_t> m_grabbed;
    std::set<uint16_t> m_refused;
    int m_penDevice = -1;  // the device whose pen is down; others wait
};

}  // namespace desktop
