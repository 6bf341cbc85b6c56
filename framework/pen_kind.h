// The kind of device that pressed the pen last: a mouse, a touch screen or a stylus. The
// pen messages carry positions only; a window that keeps what wrote a signature asks here
// while it handles the press.
#pragma once

#include <cstdint>

class QEvent;

namespace framework {

enum class PenKind : uint8_t { Unknown = 0, Mouse = 1, Touch = 2, Stylus = 3 };

PenKind LastPenKind();

namespace detail {
// Called for every event a window receives; presses change the kind.
void NotePenEvent(const QEvent* event);
}  // namespace detail

}  // namespace framework
