// Icons as 32-bit handles, the form the Control Panel protocol hands to a host: a table of the
// one framework library in the process, which a loaded applet and its host share.
#pragma once

#include <QImage>
#include <cstdint>

namespace framework {

// The handle of icon resource `id` of the current module in the size closest to the one
// asked for; the same image always gets the same handle. 0 when the icon does not exist.
uint32_t LoadIconHandle(int id, int width, int height);

// The image behind a handle; null if none. Handles stay valid for the life of the process.
QImage IconFromHandle(uint32_t handle);

}  // namespace framework
