#include "signature_file/pen_stream.h"

namespace scriv::siginput {

namespace {

PenSample makeSample(uint8_t state, int32_t x, int32_t y, int64_t time) {
    PenSample s{};
    s.penState = state;
    s.x = x;
    s.y = y;
    s.time = static_cast<uint32_t>(time);  // modular: a time before the origin wraps
    return s;
}

}  // namespace

std::vector<PenSample> ToPenSamples(const Signature& signature, int windowTop, size_t limit) {
    std::vector<PenSample> out;
    auto append = [&](const PenSample& s) {
        if (out.size() < limit) out.push_back(s);
    };
    const Stroke* previous = nullptr;
    for (const Stroke& stroke : signature.strokes) {
        if (previous) {
            append(makeSample(2, 0, 0, previous->liftTime));
            append(makeSample(2, 0, 0, stroke.points.front().time));
        }
        // The dialog stores y relative to its window, except that a y of 0 stays 0.
        for (const TimedPoint& p : stroke.points)
            append(makeSample(1, p.x, p.y == 0 ? 0 : p.y - windowTop, p.time));
        previous = &stroke;
    }
    if (previous) append(makeSample(2, 0, 0, previous->liftTime));
    return out;
}

}  // namespace scriv::siginput
