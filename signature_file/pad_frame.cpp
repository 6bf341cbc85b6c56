#include "signature_file/pad_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scriv::siginput {

namespace {

int scaleUnits(int units, int base, int divisor) {
    return (units * base + divisor / 2) / divisor;
}

}  // namespace

PadFrame DialogRectToPixels(DialogRect rect, BaseUnits units, int windowTop) {
    PadFrame f;
    f.left = scaleUnits(rect.x, units.x, 4);
    f.top = scaleUnits(rect.y, units.y, 8);
    f.width = scaleUnits(rect.width, units.x, 4);
    f.height = scaleUnits(rect.height, units.y, 8);
    f.windowTop = windowTop;
    return f;
}

PadFrame SignPadFrame() {
    return DialogRectToPixels(kPadControlRect, kDeviceBaseUnits, kDeviceWindowTop);
}

Signature MapToPad(const Signature& signature, const PadFrame& pad) {
    int64_t minX = std::numeric_limits<int64_t>::max(), minY = minX;
    int64_t maxX = std::numeric_limits<int64_t>::min(), maxY = maxX;
    for (const Stroke& s : signature.strokes) {
        for (const TimedPoint& p : s.points) {
            minX = std::min<int64_t>(minX, p.x);
            maxX = std::max<int64_t>(maxX, p.x);
            minY = std::min<int64_t>(minY, p.y);
            maxY = std::max<int64_t>(maxY, p.y);
        }
    }
    Signature mapped = signature;
    if (signature.pointCount() == 0 || pad.width <= 0 || pad.height <= 0) return mapped;

    // Last usable pixel offsets inside the pad.
    const double roomX = pad.width - 1;
    const double roomY = pad.height - 1;
    const double extentX = static_cast<double>(maxX - minX);
    const double extentY = static_cast<double>(maxY - minY);
    double scale = 0.0;  // a single point has no extent: it goes to the centre
    if (extentX > 0 && extentY > 0)
        scale = std::min(roomX / extentX, roomY / extentY);
    else if (extentX > 0)
        scale = roomX / extentX;
    else if (extentY > 0)
        scale = roomY / extentY;

    auto place = [](double offset, double room) {
        return static_cast<int>(std::clamp(std::round(offset), 0.0, room));
    };
    const int usedX = place(extentX * scale, roomX);
    const int usedY = place(extentY * scale, roomY);
    const int originX = pad.left + (pad.width - 1 - usedX) / 2;
    const int originY = pad.top + (pad.height - 1 - usedY) / 2;
    for (Stroke& s : mapped.strokes) {
        for (TimedPoint& p : s.points) {
            p.x = originX + place((p.x - minX) * scale, usedX);
            p.y = originY + place((p.y - minY) * scale, usedY);
        }
    }
    return mapped;
}

Signature MapToFrame(const Signature& signature, FrameMode mode, const PadFrame& pad) {
    return mode == FrameMode::Raw ? signature : MapToPad(signature, pad);
}

}  // namespace scriv::siginput
