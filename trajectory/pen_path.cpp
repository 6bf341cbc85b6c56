#include "trajectory/pen_path.h"

#include <cmath>

namespace stylotrace {

namespace {

bool penDown(const PenSample& s) {
    return (s.penState & 3u) == 1u;
}

// One stroke's time line: the stamps themselves where they increase, else their
// least-squares line over the sample index; a stroke whose line does not rise keeps one point.
struct StrokeTimes {
    const PenSample* first = nullptr;
    uint32_t count = 0;
    bool fitted = false;
    double intercept = 0, slope = 0;

    double at(uint32_t i) const {
        return fitted ? intercept + slope * double(i) : double(first[i].time);
    }
    double start() const { return at(0); }
    double end() const { return count > 1 ? at(count - 1) : at(0); }
};

StrokeTimes strokeTimes(const PenSample* first, uint32_t count) {
    StrokeTimes t;
    t.first = first;
    t.count = count;
    bool increasing = true;
    for (uint32_t i = 1; i < count; ++i)
        if (first[i].time <= first[i - 1].time) increasing = false;
    if (increasing) return t;
    double si = 0, st = 0, sii = 0, sit = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const double fi = double(i), ft = double(first[i].time);
        si += fi;
        st += ft;
        sii += fi * fi;
        sit += fi * ft;
    }
    const double n = double(count);
    const double denominator = n * sii - si * si;
    const double slope = denominator > 0 ? (n * sit - si * st) / denominator : 0.0;
    t.fitted = true;
    if (slope > 0) {
        t.slope = slope;
        t.intercept = (st - slope * si) / n;
    } else {
        t.count = 1;  // no usable time line: the stroke is one point
        t.slope = 0;
        t.intercept = double(first[0].time);
    }
    return t;
}

uint32_t pointsAt(const StrokeTimes& s, double step) {
    const double span = s.end() - s.start();
    if (s.count < 2 || !(span > 0)) return 1;
    const double n = std::floor(span / step) + 1.0;
    return n < double(kMaxPathPoints) + 1.0 ? uint32_t(n) : kMaxPathPoints + 1;
}

// Calls f(stroke times) for each run of pen-down samples, in order.
template <class F>
void forEachStroke(const PenSample* samples, uint32_t count, F f) {
    uint32_t i = 0;
    while (i < count) {
        if (!penDown(samples[i])) {
            ++i;
            continue;
        }
        uint32_t j = i;
        while (j < count && penDown(samples[j]))
            ++j;
        f(strokeTimes(samples + i, j - i));
        i = j;
    }
}

}  // namespace

TrStatus ResamplePath(const PenSample* samples, uint32_t count, const Tuning& tuning,
                      PenPath& path) {
    if (count > TR_MAX_SAMPLES) return TR_TOO_LONG;
    int64_t firstTime = -1, lastTime = -1;
    for (uint32_t i = 0; i < count; ++i) {
        if (!penDown(samples[i])) continue;
        if (firstTime < 0) firstTime = samples[i].time;
        lastTime = samples[i].time;
    }
    if (firstTime < 0 || lastTime <= firstTime) return TR_BAD_SIGNATURE;
    if (lastTime - firstTime > int64_t(TR_MAX_DURATION_MS)) return TR_TOO_LONG;
    const uint32_t cap = tuning.maxPoints < kMaxPathPoints ? tuning.maxPoints : kMaxPathPoints;

    // The finest step from the tuned one up whose points fit the cap.
    double step = tuning.stepMs;
    bool fits = false;
    for (int attempt = 0; attempt < 200 && !fits; ++attempt) {
        uint32_t total = 0;
        forEachStroke(samples, count, [&](const StrokeTimes& s) {
            if (total <= cap) total += pointsAt(s, step);
        });
        fits = total <= cap;
        if (!fits) step *= 1.05;
    }
    if (!fits) return TR_TOO_LONG;

    PenPath p;
    p.stepMs = step;
    p.durationMs = uint32_t(lastTime - firstTime);
    uint16_t strokeNo = 0;
    forEachStroke(samples, count, [&](const StrokeTimes& s) {
        const uint32_t n = pointsAt(s, step);
        uint32_t seg = 0;  // the sample interval the current point lies in
        for (uint32_t k = 0; k < n; ++k) {
            const double t = s.start() + step * double(k);
            while (seg + 2 < s.count && s.at(seg + 1) < t)
                ++seg;
            double x = s.first[seg].x, y = s.first[seg].y;
            if (s.count > 1) {
                const double t0 = s.at(seg), t1 = s.at(seg + 1);
                const double a =
                    t1 > t0 ? std::fmin(std::fmax((t - t0) / (t1 - t0), 0.0), 1.0) : 0.0;
                x += a * (double(s.first[seg + 1].x) - x);
                y += a * (double(s.first[seg + 1].y) - y);
            }
            p.x[p.count] = x;
            p.y[p.count] = y;
            p.time[p.count] = t;
            p.stroke[p.count] = strokeNo;
            ++p.count;
        }
        ++strokeNo;
    });
    if (p.count < 2) return TR_BAD_SIGNATURE;
    path = p;
    return TR_OK;
}

}  // namespace stylotrace
