// eRetreiveCompressed: the last capture's shape, moved to the origin, scaled, thinned.
//
// Coordinates are handled as unsigned values throughout, as the stored form keeps them.
#include <algorithm>
#include <cmath>

#include "engine/convert.h"
#include "engine/params.h"
#include "engine/state.h"

namespace stylomatch {

namespace {

constexpr int kSizeLimitParam = VF_PARAM_COMPRESS_SIZE_LIMIT;
constexpr int kThinningParam = VF_PARAM_COMPRESS_THINNING;
constexpr int kByteFormParam = VF_PARAM_COMPRESS_BYTE_FORM;
constexpr uint32_t kByteRange = 255;

struct UPoint {
    uint32_t x;
    uint32_t y;
};

bool isSeparator(const UPoint& p) {
    return p.x == 0 && p.y == 0;
}

UPoint load(int i) {
    const Point& p = engine.pointList[i];
    return {static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y)};
}

void storeShapePoint(int i, UPoint p) {
    // A shape point must never read as a stroke separator.
    if (isSeparator(p)) p.x = 1;
    engine.pointList[i] = {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

void storeEntry(int i, UPoint p) {
    engine.pointList[i] = {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

// How far M bends the line from A to E, in units of 1000 / scale of a coordinate.
double bend(UPoint a, UPoint m, UPoint e, double scale) {
    const double mx = static_cast<double>(m.x);
    const double my = static_cast<double>(m.y);
    const double ax = (static_cast<double>(a.x) - mx) * 1000 / scale;
    const double ay = (static_cast<double>(a.y) - my) * 1000 / scale;
    const double cx = (static_cast<double>(e.x) - mx) * 1000 / scale;
    const double cy = (static_cast<double>(e.y) - my) * 1000 / scale;
    const double cross = std::fabs(cy * ax - ay * cx);
    const double la = std::sqrt(ay * ay + ax * ax);
    const double lc = std::sqrt(cy * cy + cx * cx);
    return cross / (lc + la);
}

struct PassResult {
    int count;
    // Smallest finite bend among the middles the pass kept; infinite when there is none.
    double leastKeptBend;
};

// One thinning pass over the first n entries, in place.
PassResult thinningPass(int n, uint32_t threshold, double scale) {
    int written = 0;
    double least = HUGE_VAL;
    bool haveAnchor = false, haveMiddle = false;
    UPoint anchor{}, middle{};
    auto emit = [&](UPoint p) { storeEntry(written++, p); };
    for (int i = 0; i < n; ++i) {
        const UPoint e = load(i);
        if (isSeparator(e)) {
            if (haveAnchor) emit(anchor);
            if (haveMiddle) emit(middle);
            emit(e);
            haveAnchor = haveMiddle = false;
        } else if (!haveAnchor) {
            anchor = e;
            haveAnchor = true;
        } else if (!haveMiddle) {
            middle = e;
            haveMiddle = true;
        } else {
            emit(anchor);
            const double b = bend(anchor, middle, e, scale);
            if (b < static_cast<double>(threshold)) {
                anchor = e;
                haveMiddle = false;
            } else {
                if (std::isfinite(b) && b < least) least = b;
                anchor = middle;
                middle = e;
            }
        }
    }
    if (haveAnchor) emit(anchor);
    if (haveMiddle) emit(middle);
    return {written, least};
}

// The threshold of the first later pass that drops a point, after a pass at `threshold`
// dropped none (so every later pass sees the same middles until one drops); 0 when no
// reachable threshold ever drops one.
uint32_t nextDroppingThreshold(uint32_t threshold, uint32_t step, double leastKeptBend) {
    constexpr double kRange = 4294967296.0;
    if (!(leastKeptBend < kRange)) return 0;
    // A middle is dropped when its bend is below the threshold: the first integer threshold
    // that does it is floor(bend) + 1.
    const uint64_t needed = static_cast<uint64_t>(std::floor(leastKeptBend)) + 1;
    uint64_t t = threshold;
    if (t < needed) t += (needed - t + step - 1) / step * step;
    return t < static_cast<uint64_t>(kRange) ? static_cast<uint32_t>(t) : 0;
}

int thin(int n, double scale) {
    const uint32_t start = paramUnsigned(kThinningParam - 1);
    const uint32_t step = start / 2 + 1;
    const uint32_t sizeLimit = paramUnsigned(kSizeLimitParam - 1);
    const uint32_t budget = (sizeLimit - 3u) >> (paramValue(kByteFormParam - 1) == 1 ? 1 : 2);
    uint32_t threshold = start;
    // Passes that drop nothing repeat themselves with a higher threshold; they are skipped
    // to the first one that drops a point, and the thinning ends when none ever would.
    // At most every other pass drops nothing, so no more than 2n + 1 passes run.
    for (int pass = 0; pass <= 2 * kPointRoom + 1; ++pass) {
        const PassResult r = thinningPass(n, threshold, scale);
        threshold += step;
        const bool droppedNone = r.count == n;
        n = r.count;
        if (sizeLimit == 0 || static_cast<uint32_t>(n) <= budget) return n;
        if (droppedNone) {
            threshold = nextDroppingThreshold(threshold, step, r.leastKeptBend);
            if (threshold == 0) return n;
        }
    }
    return n;
}

}  // namespace

}  // namespace stylomatch

using namespace stylomatch;

extern "C" STYLOMATCH_API VfStatus eRetreiveCompressed(VfPoint* points, uint32_t* count,
                                                       uint32_t* scale) {
    if (count == nullptr || scale == nullptr || (points == nullptr && *count > 0))
        return VF_INPUT_ERROR;
    const int n = static_cast<int>(std::clamp<int64_t>(
        static_cast<int64_t>(engine.strokeState.lastPointIndex) + 1, 0, kPointRoom));
    int kept = n;
    if (n > 0) {
        UPoint lo = load(0), hi = load(0);
        for (int i = 0; i < n; ++i) {
            const UPoint p = load(i);
            if (isSeparator(p)) continue;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        for (int i = 0; i < n; ++i) {
            const UPoint p = load(i);
            if (!isSeparator(p)) storeShapePoint(i, {p.x - lo.x, p.y - lo.y});
        }
        const uint32_t extent = std::max(hi.x - lo.x, hi.y - lo.y);
        if (extent > kByteRange && paramValue(kByteFormParam - 1) == 1) {
            const double s = 255.0 / static_cast<double>(extent);
            for (int i = 0; i < n; ++i) {
                const UPoint p = load(i);
                if (isSeparator(p)) continue;
                storeShapePoint(i, {truncToUint32(static_cast<double>(p.x) * s + 0.5),
                                    truncToUint32(static_cast<double>(p.y) * s + 0.5)});
            }
            *scale = truncToUint32(static_cast<double>(*scale) * s + 0.5);
        }
        if (paramValue(kThinningParam - 1) != 0) kept = thin(n, static_cast<double>(*scale));
    }
    const uint32_t copied = std::min(*count, static_cast<uint32_t>(kept));
    for (uint32_t i = 0; i < copied; ++i) {
        const UPoint p = load(static_cast<int>(i));
        points[i] = {p.x, p.y};
    }
    *count = copied;
    return VF_OK;
}
