#include "framework/detail/pen_path.h"

#include <QPointer>
#include <cmath>
#include <limits>
#include <vector>

#include "framework/detail/window_widget.h"
#include "framework/wnd.h"
#include "platform/clock.h"

namespace framework::detail {
namespace {

using Kind = platform::PenReport::Kind;

struct PenPath {
    platform::PenRate rate;
    QPointer<WindowWidget> target;  // where the pen went down
    CPoint last;                    // where it was last reported
};

PenPath& Path() {
    static PenPath path;
    return path;
}

// The pixel nearest the point. Qt hands a child widget its mouse positions rounded so, in the
// window and on the screen alike; every other source gets the same rule here.
int32_t PixelOf(double coordinate) {
    const double pixel = std::floor(coordinate + 0.5);
    if (!(pixel > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (pixel >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(pixel);
}

MessageKind MessageOf(Kind kind) {
    switch (kind) {
        case Kind::Down:
            return MessageKind::LButtonDown;
        case Kind::Up:
            return MessageKind::LButtonUp;
        case Kind::Move:
            break;
    }
    return MessageKind::MouseMove;
}

void Deliver(WindowWidget* widget, const platform::PenReport& report) {
    if (!widget || !widget->Target()) return;
    Message m;
    m.kind = MessageOf(report.kind);
    m.flags = report.kind == Kind::Up ? 0u : 1u;
    m.point = {report.x, report.y};
    m.time = report.time;
    widget->Target()->Dispatch(m);
}

}  // namespace

void TakePen(WindowWidget* widget, Kind kind, QPointF globalPosition, uint64_t eventTime) {
    PenPath& path = Path();
    // A move or lift belongs to the window the pen went down on.
    WindowWidget* owner = kind != Kind::Down && path.target ? path.target.data() : widget;
    const QPointF local = owner->mapFromGlobal(globalPosition);
    platform::PenReport in;
    in.kind = kind;
    in.x = PixelOf(local.x());
    in.y = PixelOf(local.y());
    // A lift is where the pen last was: a window system may round a release's position, and
    // the pad records none.
    if (kind == Kind::Up && path.rate.IsDown()) {
        in.x = path.last.x;
        in.y = path.last.y;
    }
    path.last = {in.x, in.y};
    // Millisecond timestamps wrap as the device's tick count does.
    in.time = eventTime != 0 ? static_cast<uint32_t>(eventTime) : platform::TickCount();

    std::vector<platform::PenReport> passed;
    path.rate.Take(in, [&passed](const platform::PenReport& r) { passed.push_back(r); });
    // Handlers may open modal loops that take more pen input: the state is settled first.
    QPointer<WindowWidget> to = path.target ? path.target : QPointer<WindowWidget>(widget);
    if (kind == Kind::Down) path.target = widget;
    if (kind == Kind::Up) path.target = nullptr;
    for (const platform::PenReport& r : passed) {
        if (r.kind == Kind::Down) to = widget;
        Deliver(to.data(), r);
    }
}

}  // namespace framework::detail
