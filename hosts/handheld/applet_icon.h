// The picture of an applet's icon handle, as the Control Panel shows it.
#pragma once

#include <QIcon>
#include <cstdint>

namespace handheld {

// The icon behind the handle; a plain applet tile when the handle names none.
QIcon AppletIcon(uint32_t handle);

}  // namespace handheld
