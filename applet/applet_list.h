// The applets registered by CPL_INIT, in order; the Control Panel's applet index is a
// position in this list. The list owns them until the library is unloaded.
#pragma once

#include <memory>
#include <vector>

#include "applet/panel_applet.h"

namespace scrivlock {

using AppletListType = std::vector<std::unique_ptr<CPanelApplet>>;

AppletListType& AppletList();
// The applet at index, null when the index names none.
CPanelApplet* AppletAt(intptr_t index);

}  // namespace scrivlock
