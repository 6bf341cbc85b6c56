// The desktop's words for the applet's texts that name the handheld's platform or its
// desktop-sync tool, given to the framework's lookup by the desktop programs.
#pragma once

#include <span>

#include "framework/host_wording.h"

namespace desktop {

std::span<const framework::HostText> DesktopWording();
inline void UseDesktopWording() {
    framework::SetHostWording(DesktopWording());
}

}  // namespace desktop
