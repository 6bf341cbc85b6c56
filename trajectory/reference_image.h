// The byte image of one signature's channels, as the caller stores it.
//
// Layout (little-endian), 16 + 8 n bytes for n points, at most TR_REFERENCE_MAX_SIZE:
//   0  4  magic "STRJ"
//   4  1  format, TR_IMAGE_FORMAT
//   5  1  capture source, a TR_SOURCE_* value
//   6  2  n, the number of points, 2 to kMaxImagePoints
//   8  1  channels per point, 8
//   9  1  quantum: channel units are 1/quantum
//  10  2  duration of the signature in ms, first to last pen-down sample
//  12  8n the points, channel by channel within a point (signed bytes)
//  12+8n 4  CRC-32 (IEEE) of every byte before it
#pragma once

#include <cstdint>

#include "stylotrace.h"
#include "trajectory/channels.h"

namespace stylotrace {

inline constexpr uint32_t kImageHeader = 12, kImageTrailer = 4;
inline constexpr uint32_t kMaxImagePoints =
    (TR_REFERENCE_MAX_SIZE - kImageHeader - kImageTrailer) / kChannelCount;

struct DecodedImage {
    int32_t source = TR_SOURCE_UNKNOWN;
    uint32_t quantum = 0;
    uint32_t durationMs = 0;
    uint32_t count = 0;
    const int8_t* points = nullptr;  // count x kChannelCount, inside the caller's image
};

inline constexpr uint32_t ImageSize(uint32_t points) {
    return kImageHeader + kChannelCount * points + kImageTrailer;
}

// Writes the image of `frames` (at most kMaxImagePoints) into `out`, ImageSize bytes.
void EncodeImage(const ChannelFrames& frames, int32_t source, uint32_t quantum, uint32_t durationMs,
                 uint8_t* out);

// TR_OK with `image` described in `decoded`, else TR_BAD_REFERENCE.
TrStatus DecodeImage(const uint8_t* image, uint32_t size, DecodedImage& decoded);

uint32_t Crc32(const uint8_t* data, uint32_t size);

}  // namespace stylotrace
