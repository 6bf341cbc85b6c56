#include "trajectory/verifier.h"

#include <array>
#include <cmath>
#include <cstring>

#include "trajectory/channels.h"
#include "trajectory/pen_path.h"
#include "trajectory/reference_image.h"
#include "trajectory/warping_distance.h"

namespace stylotrace {

namespace {

using DecodedSet = std::array<DecodedImage, TR_MAX_REFERENCES>;

// Decodes every image; all must be valid, of one capture source and one quantum.
TrStatus decodeSet(const uint8_t* const* images, const uint32_t* sizes, uint32_t count,
                   DecodedSet& out) {
    for (uint32_t i = 0; i < count; ++i) {
        if (DecodeImage(images[i], sizes[i], out[i]) != TR_OK) return TR_BAD_REFERENCE;
    }
    for (uint32_t i = 1; i < count; ++i) {
        if (out[i].quantum != out[0].quantum) return TR_BAD_REFERENCE;
        if (out[i].source != out[0].source) return TR_SOURCE_MISMATCH;
    }
    return TR_OK;
}

double distance(const DecodedImage& a, const DecodedImage& b, const Tuning& tuning) {
    return WarpingDistance(a, b, tuning) / double(a.quantum);
}

}  // namespace

TrStatus MakeImage(const PenSample* samples, uint32_t count, int32_t source, const Tuning& tuning,
                   uint8_t* image, uint32_t capacity, uint32_t* size) {
    if ((count > 0 && !samples) || !image || !size) return TR_INPUT_ERROR;
    if (source < TR_SOURCE_UNKNOWN || source > TR_SOURCE_LAST) return TR_INPUT_ERROR;
    Tuning capped = tuning;
    if (capped.maxPoints > kMaxImagePoints) capped.maxPoints = kMaxImagePoints;
    PenPath path;
    if (TrStatus s = ResamplePath(samples, count, capped, path); s != TR_OK) return s;
    ChannelFrames frames;
    if (TrStatus s = ComputeChannels(path, capped, frames); s != TR_OK) return s;
    const uint32_t needed = ImageSize(frames.count);
    if (capacity < needed) {
        *size = needed;
        return TR_BUFFER_TOO_SMALL;
    }
    EncodeImage(frames, source, capped.quantum, path.durationMs, image);
    *size = needed;
    return TR_OK;
}

TrStatus AverageDistance(const uint8_t* const* images, const uint32_t* sizes, uint32_t count,
                         const Tuning& tuning, double* ap) {
    if (!ap || (count > 0 && (!images || !sizes))) return TR_INPUT_ERROR;
    if (count > TR_MAX_REFERENCES) return TR_INPUT_ERROR;
    if (count < 2) return TR_TOO_FEW_REFERENCES;
    DecodedSet set;
    if (TrStatus s = decodeSet(images, sizes, count, set); s != TR_OK) return s;
    double sum = 0;
    uint32_t pairs = 0;
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t j = i + 1; j < count; ++j, ++pairs)
            sum += distance(set[i], set[j], tuning);
    const double mean = sum / double(pairs);
    // Identical references would make every score infinite: keep ap at one channel step.
    const double floor = 1.0 / double(set[0].quantum);
    if (!std::isfinite(mean)) return TR_BAD_REFERENCE;
    *ap = mean > floor ? mean : floor;
    return TR_OK;
}

TrStatus Score(const uint8_t* probe, uint32_t probeSize, const uint8_t* const* references,
               const uint32_t* sizes, uint32_t count, double ap, const Tuning& tuning,
               double* score) {
    if (!probe || !score || (count > 0 && (!references || !sizes))) return TR_INPUT_ERROR;
    if (count < 1 || count > TR_MAX_REFERENCES) return TR_INPUT_ERROR;
    if (!(ap > 0) || !std::isfinite(ap)) return TR_INPUT_ERROR;
    DecodedImage p;
    if (DecodeImage(probe, probeSize, p) != TR_OK) return TR_BAD_REFERENCE;
    DecodedSet set;
    if (TrStatus s = decodeSet(references, sizes, count, set); s != TR_OK) return s;
    if (set[0].quantum != p.quantum) return TR_BAD_REFERENCE;
    if (set[0].source != p.source) return TR_SOURCE_MISMATCH;
    double sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum += distance(p, set[i], tuning);
    const double s = sum / double(count) / std::sqrt(ap);
    if (!std::isfinite(s)) return TR_BAD_REFERENCE;
    *score = s;
    return TR_OK;
}

}  // namespace stylotrace
