// Where the device screen goes in a desktop window: the largest whole zoom at which its
// 240 x 320 pixels fit, centred. Whole zooms keep every device pixel the same size, so the
// pad's coordinates map back to device pixels exactly.
#pragma once

namespace desktop {

struct LockLayout {
    int zoom = 1;
    // The window and the screen's place in it, in device pixels (window pixels / zoom).
    int width = 0;
    int height = 0;
    int screenLeft = 0;
    int screenTop = 0;
};

// For a window of width x height pixels; zoom at least 1, even when the screen does not fit.
LockLayout FitDeviceScreen(int width, int height);

}  // namespace desktop
