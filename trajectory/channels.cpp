#include "trajectory/channels.h"

#include <cmath>

namespace stylotrace {

namespace {

using Series = std::array<double, kMaxPathPoints>;

double mean(const Series& v, uint32_t n) {
    double sum = 0;
    for (uint32_t i = 0; i < n; ++i)
        sum += v[i];
    return sum / double(n);
}

double deviation(const Series& v, uint32_t n, double m) {
    double sum = 0;
    for (uint32_t i = 0; i < n; ++i)
        sum += (v[i] - m) * (v[i] - m);
    return std::sqrt(sum / double(n));
}

// Mean 0 and standard deviation 1; all 0 when the series does not vary.
void zNormalise(Series& v, uint32_t n) {
    const double m = mean(v, n), sd = deviation(v, n, m);
    for (uint32_t i = 0; i < n; ++i)
        v[i] = sd > 1e-12 ? (v[i] - m) / sd : 0.0;
}

// Central difference within the point's stroke, one-sided at its ends, 0 alone.
double strokeDifference(const Series& v, const PenPath& p, uint32_t i) {
    const bool hasPrev = i > 0 && p.stroke[i - 1] == p.stroke[i];
    const bool hasNext = i + 1 < p.count && p.stroke[i + 1] == p.stroke[i];
    if (hasPrev && hasNext) return (v[i + 1] - v[i - 1]) / 2.0;
    if (hasNext) return v[i + 1] - v[i];
    if (hasPrev) return v[i] - v[i - 1];
    return 0.0;
}

}  // namespace

int8_t Quantise(double value, uint32_t quantum) {
    const double scaled = value * double(quantum);
    if (!(scaled == scaled)) return 0;
    const double r = std::nearbyint(std::fmin(std::fmax(scaled, -127.0), 127.0));
    return int8_t(int32_t(r));
}

TrStatus ComputeChannels(const PenPath& path, const Tuning& tuning, ChannelFrames& frames) {
    const uint32_t n = path.count;
    if (n < 2 || n > kMaxPathPoints) return TR_BAD_SIGNATURE;
    Series x = path.x, y = path.y;
    const double mx = mean(x, n), my = mean(y, n);
    double radius2 = 0;
    for (uint32_t i = 0; i < n; ++i) {
        x[i] -= mx;
        y[i] -= my;
        radius2 += x[i] * x[i] + y[i] * y[i];
    }
    const double radius = std::sqrt(radius2 / double(n));
    if (!(radius > 1e-9)) return TR_BAD_SIGNATURE;  // flat: every point in one place

    // Tempo from the centred path before it is scaled, per 10 ms.
    Series tempo{};
    for (uint32_t i = 0; i < n; ++i) {
        const double dx = strokeDifference(x, path, i), dy = strokeDifference(y, path, i);
        const double v = std::sqrt(dx * dx + dy * dy) / radius * (10.0 / path.stepMs);
        tempo[i] = 3.0 * std::log(v + 0.01);
    }

    const double sx = deviation(x, n, 0.0), sy = deviation(y, n, 0.0);
    // A straight stroke along one axis has no spread across it: keep its own scale there.
    const double scaleX = sx > 1e-9 ? sx : sy, scaleY = sy > 1e-9 ? sy : sx;
    for (uint32_t i = 0; i < n; ++i) {
        x[i] /= scaleX;
        y[i] /= scaleY;
    }
    Series dx{}, dy{}, ddx{}, ddy{};
    for (uint32_t i = 0; i < n; ++i) {
        dx[i] = strokeDifference(x, path, i);
        dy[i] = strokeDifference(y, path, i);
        const uint32_t prev = i > 0 ? i - 1 : 0, next = i + 1 < n ? i + 1 : n - 1;
        ddx[i] = x[next] - 2.0 * x[i] + x[prev];
        ddy[i] = y[next] - 2.0 * y[i] + y[prev];
    }
    zNormalise(x, n);
    zNormalise(y, n);
    zNormalise(dx, n);
    zNormalise(dy, n);
    zNormalise(ddx, n);
    zNormalise(ddy, n);

    const double t0 = path.time[0], span = path.time[n - 1] - path.time[0];
    if (!(span > 0)) return TR_BAD_SIGNATURE;
    ChannelFrames f;
    f.count = n;
    const uint32_t q = tuning.quantum;
    for (uint32_t i = 0; i < n; ++i) {
        f.value[i][kX] = Quantise(x[i], q);
        f.value[i][kY] = Quantise(y[i], q);
        f.value[i][kDx] = Quantise(dx[i], q);
        f.value[i][kDy] = Quantise(dy[i], q);
        f.value[i][kDdx] = Quantise(ddx[i], q);
        f.value[i][kDdy] = Quantise(ddy[i], q);
        f.value[i][kTempo] = Quantise(tempo[i], q);
        f.value[i][kTime] = Quantise((path.time[i] - t0) / span, q);
    }
    frames = f;
    return TR_OK;
}

}  // namespace stylotrace
