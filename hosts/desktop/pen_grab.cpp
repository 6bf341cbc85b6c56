#include "hosts/desktop/pen_grab.h"

#include <xcb/xinput.h>

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace desktop {
namespace {

constexpr uint32_t kPenMask = XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS |
                              XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE |
                              XCB_INPUT_XI_EVENT_MASK_MOTION;

double FromFixed(xcb_input_fp1616_t value) {
    return static_cast<double>(value) / 65536.0;
}

// The first button writes; wheels and side buttons do nothing.
constexpr uint32_t kWritingButton = 1;

}  // namespace

bool IsTestDeviceName(const std::string& name) {
    return name.find("XTEST") != std::string::npos;
}

PenGrab::PenGrab(xcb_connection_t* connection, xcb_window_t window, bool allowTestDevices,
                 Sink sink, Activity activity)
    : m_connection(connection),
      m_window(window),
      m_allowTestDevices(allowTestDevices),
      m_sink(std::move(sink)),
      m_activity(std::move(activity)) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!ext || !ext->present) {
        std::fputs("auth_scrivlock: the X server has no XInput extension\n", stderr);
        return;
    }
    m_opcode = ext->major_opcode;
    // At least 2.2 for the grabs; Qt asked for its own version on this connection already.
    xcb_input_xi_query_version_reply_t* version = xcb_input_xi_query_version_reply(
        m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr);
    std::free(version);

    static const char kTestAtom[] = "XTEST Device";
    if (xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 1, sizeof kTestAtom - 1, kTestAtom),
            nullptr)) {
        m_testAtom = atom->atom;
        std::free(atom);
    }

    // Hear of devices plugged in later.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } hierarchy{{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_HIERARCHY};
    xcb_input_xi_select_events(m_connection, screen->root, 1, &hierarchy.head);
    GrabAll();
}

PenGrab::~PenGrab() {
    for (uint16_t device : m_grabbed)
        xcb_input_xi_ungrab_device(m_connection, XCB_CURRENT_TIME, device);
    xcb_flush(m_connection);
}

bool PenGrab::IsTestDevice(uint16_t device, const std::string& name) {
    if (IsTestDeviceName(name)) return true;
    if (m_testAtom == XCB_NONE) return false;
    xcb_input_xi_get_property_reply_t* reply = xcb_input_xi_get_property_reply(
        m_connection,
        xcb_input_xi_get_property(m_connection, device, 0, m_testAtom, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                  1),
        nullptr);
    const bool has = reply && reply->type != XCB_NONE;
    std::free(reply);
    return has;
}

void PenGrab::GrabAll() {
    xcb_input_xi_query_device_reply_t* reply = xcb_input_xi_query_device_reply(
        m_connection, xcb_input_xi_query_device(m_connection, XCB_INPUT_DEVICE_ALL), nullptr);
    if (!reply) return;
    for (auto it = xcb_input_xi_query_device_infos_iterator(reply); it.rem;
         xcb_input_xi_device_info_next(&it)) {
        const xcb_input_xi_device_info_t* info = it.data;
        if (info->type != XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER || !info->enabled) continue;
        if (m_grabbed.count(info->deviceid) || m_refused.count(info->deviceid)) continue;
        const std::string name(xcb_input_xi_device_info_name(info),
                               xcb_input_xi_device_info_name_length(info));
        if (!m_allowTestDevices && IsTestDevice(info->deviceid, name)) {
            m_refused.insert(info->deviceid);
            continue;
        }
        uint32_t mask = kPenMask;
        xcb_input_xi_grab_device_reply_t* grab = xcb_input_xi_grab_device_reply(
            m_connection,
            xcb_input_xi_grab_device(m_connection, m_window, XCB_CURRENT_TIME, XCB_NONE,
                                     info->deviceid, XCB_INPUT_GRAB_MODE_22_ASYNC,
                                     XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_OWNER_NO_OWNER, 1,
                                     &mask),
            nullptr);
        if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS)
            m_grabbed.insert(info->deviceid);
        else
            std::fprintf(stderr, "auth_scrivlock: cannot grab the pointer '%s'\n", name.c_str());
        std::free(grab);
    }
    std::free(reply);
}

bool PenGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
        // Qt makes no input of its own from X: the pen comes only from the grabbed devices
        // and the keys only from xsecurelock's pipe. A master pointer or keyboard that a
        // client added (xsecurelock grabs only the first) would otherwise reach the pad.
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
        case XCB_MOTION_NOTIFY:
            return true;
        case XCB_GE_GENERIC:
            break;
        default:
            return false;
    }
    auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
    if (m_opcode == 0 || generic->extension != m_opcode) return false;
    switch (generic->event_type) {
        case XCB_INPUT_HIERARCHY:
            // A pointer plugged in (or enabled) is grabbed at once; one that went away is
            // forgotten, and its number may come back as another device.
            {
                auto* h = reinterpret_cast<xcb_input_hierarchy_event_t*>(event);
                if (h->flags & (XCB_INPUT_HIERARCHY_MASK_SLAVE_REMOVED |
                                XCB_INPUT_HIERARCHY_MASK_DEVICE_DISABLED)) {
                    for (auto it = xcb_input_hierarchy_infos_iterator(h); it.rem;
                         xcb_input_hierarchy_info_next(&it)) {
                        if (it.data->flags & (XCB_INPUT_HIERARCHY_MASK_SLAVE_REMOVED |
                                              XCB_INPUT_HIERARCHY_MASK_DEVICE_DISABLED)) {
                            m_grabbed.erase(it.data->deviceid);
                            m_refused.erase(it.data->deviceid);
                            if (m_penDevice == it.data->deviceid) m_penDevice = -1;
                        }
                    }
                }
                GrabAll();
            }
            return false;
        case XCB_INPUT_BUTTON_PRESS:
        case XCB_INPUT_BUTTON_RELEASE:
        case XCB_INPUT_MOTION:
            break;
        case XCB_INPUT_KEY_PRESS:
        case XCB_INPUT_KEY_RELEASE:
        case XCB_INPUT_TOUCH_BEGIN:
        case XCB_INPUT_TOUCH_UPDATE:
        case XCB_INPUT_TOUCH_END:
            return true;
        default:
            return false;
    }
    auto* e = reinterpret_cast<xcb_input_button_press_event_t*>(event);
    if (!m_grabbed.count(e->deviceid)) return true;
    if (m_activity) m_activity();
    Handle(generic->event_type, e);
    return true;
}

void PenGrab::Handle(uint16_t type, const void* raw) {
    auto* e = static_cast<const xcb_input_button_press_event_t*>(raw);
    PenEvent pen;
    pen.x = FromFixed(e->event_x);
    pen.y = FromFixed(e->event_y);
    pen.time = e->time;
    pen.device = e->deviceid;
    if (type == XCB_INPUT_BUTTON_PRESS) {
        if (e->detail != kWritingButton || m_penDevice >= 0) return;
        m_penDevice = e->deviceid;
        pen.kind = PenEvent::Kind::Down;
    } else if (type == XCB_INPUT_BUTTON_RELEASE) {
        if (e->detail != kWritingButton || m_penDevice != e->deviceid) return;
        m_penDevice = -1;
        pen.kind = PenEvent::Kind::Up;
    } else {
        // Only a pen that touches writes; hovering moves nothing.
        if (m_penDevice != e->deviceid) return;
        pen.kind = PenEvent::Kind::Move;
    }
    m_sink(pen);
}

}  // namespace desktop
