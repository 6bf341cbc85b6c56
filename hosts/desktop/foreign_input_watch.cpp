#include "hosts/desktop/foreign_input_watch.h"

// Qt's headers before Xlib's, whose macros clash with Qt's names.
#include "hosts/desktop/desktop_lock.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/extensions/xtestconst.h>
#include <X11/extensions/xtestproto.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace desktop {
namespace {

// Xlib's own answer to a lost connection is exit(), which would run the gate's destructors
// and atexit handlers; the module ends still locked instead.
int LostConnection(Display*) {
    std::fputs("auth_scrivlock: the watch lost the X server\n", stderr);
    std::fflush(nullptr);
    std::_Exit(kExitLocked);
}

// Xlib's default for a protocol error is exit() too; the error shows as a failed call here.
int ProtocolError(Display*, XErrorEvent* error) {
    std::fprintf(stderr, "auth_scrivlock: X error %d on the watch's connection\n",
                 error->error_code);
    return 0;
}

}  // namespace

struct ForeignInputWatch::Impl {
    Display* control = nullptr;
    Display* data = nullptr;
    XRecordContext context = 0;
    int xtestMajor = -1;
    uint32_t ownBase = 0;
    xcb_connection_t* own = nullptr;
    ForeignInputWatch* watch = nullptr;

    ~Impl() {
        if (control && context) {
            XRecordDisableContext(control, context);
            XRecordFreeContext(control, context);
            XSync(control, False);
        }
        if (data) XCloseDisplay(data);
        if (control) XCloseDisplay(control);
    }

    static void Intercepted(XPointer closure, XRecordInterceptData* d) {
        auto* self = reinterpret_cast<Impl*>(closure);
        if (d->category == XRecordFromClient && d->data && d->data_len > 0) {
            const int major = d->data[0];
            if (major == self->xtestMajor)
                ++self->watch->m_faked;
            else if (major == X_NoOperation && d->id_base == self->ownBase)
                ++self->watch->m_marksSeen;
        }
        XRecordFreeData(d);
    }
};

std::unique_ptr<ForeignInputWatch> ForeignInputWatch::Start(xcb_connection_t* own,
                                                            std::string* why) {
    XSetIOErrorHandler(LostConnection);
    XSetErrorHandler(ProtocolError);
    auto impl = std::make_unique<Impl>();
    impl->own = own;
    impl->ownBase = xcb_get_setup(own)->resource_id_base;
    impl->control = XOpenDisplay(nullptr);
    impl->data = XOpenDisplay(nullptr);
    if (!impl->control || !impl->data) {
        *why = "the X server cannot be reached a second time";
        return nullptr;
    }
    int major = 0;
    int minor = 0;
    if (!XRecordQueryVersion(impl->control, &major, &minor)) {
        *why = "the X server has no RECORD extension";
        return nullptr;
    }
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (XQueryExtension(impl->control, XTestExtensionName, &opcode, &firstEvent, &firstError))
        impl->xtestMajor = opcode;

    // The faked input of every client, now and later, and this module's own marks.
    XRecordRange* ranges[2] = {XRecordAllocRange(), XRecordAllocRange()};
    if (!ranges[0] || !ranges[1]) {
        for (XRecordRange* r : ranges)
            XFree(r);
        *why = "out of memory";
        return nullptr;
    }
    ranges[0]->core_requests.first = X_NoOperation;
    ranges[0]->core_requests.last = X_NoOperation;
    int used = 1;
    if (impl->xtestMajor >= 0) {
        ranges[1]->ext_requests.ext_major.first = static_cast<unsigned char>(impl->xtestMajor);
        ranges[1]->ext_requests.ext_major.last = static_cast<unsigned char>(impl->xtestMajor);
        ranges[1]->ext_requests.ext_minor.first = X_XTestFakeInput;
        ranges[1]->ext_requests.ext_minor.last = X_XTestFakeInput;
        used = 2;
    }
    XRecordClientSpec clients = XRecordAllClients;
    impl->context = XRecordCreateContext(impl->control, 0, &clients, 1, ranges, used);
    for (XRecordRange* r : ranges)
        XFree(r);
    XSync(impl->control, False);
    if (!impl->context) {
        *why = "the X server refused to be watched";
        return nullptr;
    }
    std::unique_ptr<ForeignInputWatch> watch(new ForeignInputWatch(std::move(impl)));
    Impl* raw = watch->m_impl.get();
    if (!XRecordEnableContextAsync(raw->data, raw->context, Impl::Intercepted,
                                   reinterpret_cast<XPointer>(raw))) {
        *why = "the X server refused to be watched";
        return nullptr;
    }
    XFlush(raw->data);
    if (!watch->Sync(2000)) {
        *why = "the X server does not show what it takes";
        return nullptr;
    }
    return watch;
}

ForeignInputWatch::ForeignInputWatch(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {
    m_impl->watch = this;
}

ForeignInputWatch::~ForeignInputWatch() = default;

int ForeignInputWatch::Fd() const {
    return ConnectionNumber(m_impl->data);
}

void ForeignInputWatch::ReadPending() {
    XRecordProcessReplies(m_impl->data);
}

bool ForeignInputWatch::Sync(int timeoutMs) {
    // The mark is taken after everything the server took before it; the round trip makes
    // sure it was taken.
    xcb_no_operation(m_impl->own);
    ++m_marksSent;
    std::free(xcb_get_input_focus_reply(m_impl->own, xcb_get_input_focus(m_impl->own), nullptr));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        XRecordProcessReplies(m_impl->data);
        if (m_marksSeen >= m_marksSent) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(m_impl->data), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
    }
}

}  // namespace desktop
