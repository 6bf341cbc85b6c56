// Sample signatures in the signature pad's frame, and the test driver's pen drawing them with
// their own times driving the test clock. Free of GoogleTest, so that the benchmarks draw with
// it too; tests take signature_pen.h, which checks the reading.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "framework/testing.h"
#include "signature_file/pad_frame.h"
#include "signature_file/signature_reader.h"

namespace scriv::testpen {

// A file of the SVC2004 sample set; when it reads, its signature mapped into the pad's frame.
inline siginput::ReadResult ReadPadSignature(const std::string& name) {
    siginput::ReadResult read =
        siginput::ReadSignatureFile(std::string(SCRIV_DATA_DIR) + "/svc2004-task1/" + name);
    if (read.ok) read.signature = siginput::MapToPad(read.signature, siginput::SignPadFrame());
    return read;
}

// The signature as a pen reporting `hz` times a second gives it, its pace stretched by
// `stretch`: positions on the straight line between the recorded points, in whole pixels. A
// stylus reports at its rate whether it moved or not; with `onlyMoves` a report comes only
// when the pen reaches another pixel, as a window system reports a mouse.
inline siginput::Signature AtReportRate(const siginput::Signature& signature, int hz,
                                        double stretch = 1.0, bool onlyMoves = false) {
    const double step = 1000.0 / hz;
    auto at = [stretch](int64_t t) { return static_cast<double>(t) * stretch; };
    siginput::Signature out = signature;
    for (siginput::Stroke& stroke : out.strokes) {
        const std::vector<siginput::TimedPoint> points = stroke.points;
        stroke.points.clear();
        auto report = [&stroke, onlyMoves](double x, double y, double t) {
            const siginput::TimedPoint p{static_cast<int32_t>(std::lround(x)),
                                         static_cast<int32_t>(std::lround(y)), std::llround(t)};
            if (stroke.points.empty() || !onlyMoves || p.x != stroke.points.back().x ||
                p.y != stroke.points.back().y)
                stroke.points.push_back(p);
        };
        report(points.front().x, points.front().y, at(points.front().time));
        double next = at(points.front().time) + step;
        for (size_t i = 1; i < points.size(); ++i) {
            const siginput::TimedPoint& a = points[i - 1];
            const siginput::TimedPoint& b = points[i];
            const double ta = at(a.time);
            const double tb = at(b.time);
            for (; next <= tb; next += step) {
                const double f = tb > ta ? std::clamp((next - ta) / (tb - ta), 0.0, 1.0) : 1.0;
                report(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), next);
            }
        }
        report(points.back().x, points.back().y, std::max(at(points.back().time), next - step));
        stroke.liftTime = std::llround(at(stroke.liftTime));
    }
    return out;
}

// Pen down, moves and up for every stroke.
inline void DrawStrokes(framework::testing::Probe& probe, framework::testing::Driver& driver,
                        const siginput::Signature& signature) {
    const uint32_t base = driver.Now();
    for (const auto& stroke : signature.strokes) {
        for (size_t i = 0; i < stroke.points.size(); ++i) {
            const auto& p = stroke.points[i];
            driver.SetNow(base + static_cast<uint32_t>(p.time));
            if (i == 0)
                probe.PenDown({p.x, p.y});
            else
                probe.PenMove({p.x, p.y});
        }
        driver.SetNow(base + static_cast<uint32_t>(stroke.liftTime));
        probe.PenUp({stroke.points.back().x, stroke.points.back().y});
    }
}

}  // namespace scriv::testpen
