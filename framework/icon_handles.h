// Icons as 32-bit handles, the form the Control Panel protocol hands to a host. A loaded
// library and its host each carry their own copy of the framework, so the table lives on the
// one object they share: the Qt application.
#pragma once

#include <QImage>
#include <cstdint>

namespace framework {

// Application property under which handle h keeps its image: this prefix and h in decimal.
inline constexpr char kIconHandlePropertyPrefix[] = "scriv.icon.";

// The handle of icon resource `id` of the current module in the size closest to the one
// asked for; the same image always gets the same handle. 0 when the icon does not exist or
// no application object runs.
uint32_t LoadIconHandle(int id, int width, int height);

// The image behind a handle from any copy of the framework in this process; null if none.
QImage IconFromHandle(uint32_t handle);

}  // namespace framework
