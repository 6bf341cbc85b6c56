#include "signature_file/pen_stream.h"

#include "platform/pen_rate.h"

namespace scriv::siginput {

namespace {

using platform::PenReport;

PenSample makeSample(uint8_t state, int32_t x, int32_t y, uint32_t time) {
    PenSample s{};
    s.penState = state;
    s.x = x;
    s.y = y;
    s.time = time;
    return s;
}

PenReport makeReport(PenReport::Kind kind, const TimedPoint& p, int64_t time) {
    // Modular: a time before the origin wraps, as the engine reads it.
    return {kind, p.x, p.y, static_cast<uint32_t>(time)};
}

}  // namespace

std::vector<PenSample> ToPenSamples(const Signature& signature, int windowTop, size_t limit) {
    std::vector<PenSample> out;
    auto append = [&](const PenSample& s) {
        if (out.size() < limit) out.push_back(s);
    };
    bool lifted = false;
    auto record = [&](const PenReport& r) {
        switch (r.kind) {
            case PenReport::Kind::Down:
                if (lifted) append(makeSample(2, 0, 0, r.time));
                [[fallthrough]];
            case PenReport::Kind::Move:
                // The dialog stores y relative to its window, except that a y of 0 stays 0.
                append(makeSample(1, r.x, r.y == 0 ? 0 : r.y - windowTop, r.time));
                break;
            case PenReport::Kind::Up:
                append(makeSample(2, 0, 0, r.time));
                lifted = true;
                break;
        }
    };
    // The pen reaches the pad at the touch screen's rate, as on the device.
    platform::PenRate rate;
    auto take = [&](const PenReport& in) { rate.Take(in, record); };
    for (const Stroke& stroke : signature.strokes) {
        for (size_t i = 0; i < stroke.points.size(); ++i)
            take(makeReport(i == 0 ? PenReport::Kind::Down : PenReport::Kind::Move,
                            stroke.points[i], stroke.points[i].time));
        take(makeReport(PenReport::Kind::Up, stroke.points.back(), stroke.liftTime));
    }
    return out;
}

}  // namespace scriv::siginput
