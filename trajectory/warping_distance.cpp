#include "trajectory/warping_distance.h"

#include <array>
#include <cmath>
#include <limits>

namespace stylotrace {

namespace {

struct Cell {
    int64_t cost = 0;
    int32_t length = 0;
};

constexpr int64_t kUnreached = std::numeric_limits<int64_t>::max() / 4;

int32_t localCost(const int8_t* p, const int8_t* q, const Tuning& tuning) {
    int32_t sum = 0;
    for (int c = 0; c < kChannelCount; ++c) {
        const int32_t d = int32_t(p[c]) - int32_t(q[c]);
        sum += tuning.weights[c] * (d < 0 ? -d : d);
    }
    return sum;
}

// The cheaper of two cells; on equal cost the shorter path, so the choice is fixed.
const Cell& cheaper(const Cell& a, const Cell& b) {
    if (a.cost != b.cost) return a.cost < b.cost ? a : b;
    return a.length <= b.length ? a : b;
}

}  // namespace

double WarpingDistance(const DecodedImage& a, const DecodedImage& b, const Tuning& tuning) {
    const int32_t n = int32_t(a.count), m = int32_t(b.count);
    const int32_t longer = n > m ? n : m;
    int32_t band = int32_t(std::ceil(tuning.bandShare * double(longer)));
    // The band must hold a path from corner to corner.
    const int32_t skew = n > m ? n - m : m - n;
    if (band < 1) band = 1;
    if (band < skew) band = skew;
    std::array<Cell, kMaxPathPoints + 1> previous, current;
    for (int32_t j = 0; j <= m; ++j)
        previous[size_t(j)] = {kUnreached, 0};
    previous[0] = {0, 0};
    for (int32_t i = 1; i <= n; ++i) {
        // Row i's band around j = i * m / n.
        const int32_t centre = int32_t((int64_t(i) * m + n / 2) / n);
        const int32_t lo = centre - band < 1 ? 1 : centre - band;
        const int32_t hi = centre + band > m ? m : centre + band;
        for (int32_t j = 0; j <= m; ++j)
            current[size_t(j)] = {kUnreached, 0};
        const int8_t* p = a.points + size_t(i - 1) * kChannelCount;
        for (int32_t j = lo; j <= hi; ++j) {
            const Cell& best = cheaper(previous[size_t(j - 1)],
                                       cheaper(previous[size_t(j)], current[size_t(j - 1)]));
            if (best.cost >= kUnreached) continue;
            const int8_t* q = b.points + size_t(j - 1) * kChannelCount;
            current[size_t(j)] = {best.cost + localCost(p, q, tuning), best.length + 1};
        }
        previous = current;
    }
    const Cell& end = previous[size_t(m)];
    if (end.cost >= kUnreached || end.length == 0) return std::numeric_limits<double>::infinity();
    return double(end.cost) / double(end.length);
}

}  // namespace stylotrace
