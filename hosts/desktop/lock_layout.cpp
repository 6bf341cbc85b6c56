#include "hosts/desktop/lock_layout.h"

#include <algorithm>

#include "framework/device_screen.h"

namespace desktop {

LockLayout FitDeviceScreen(int width, int height) {
    LockLayout layout;
    layout.zoom =
        std::max(1, std::min(width / framework::kScreenWidth, height / framework::kScreenHeight));
    layout.width = width / layout.zoom;
    layout.height = height / layout.zoom;
    layout.screenLeft = std::max(0, (layout.width - framework::kScreenWidth) / 2);
    layout.screenTop = std::max(0, (layout.height - framework::kScreenHeight) / 2);
    return layout;
}

}  // namespace desktop
