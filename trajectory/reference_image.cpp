#include "trajectory/reference_image.h"

#include <cstring>

namespace stylotrace {

namespace {

constexpr uint8_t kMagic[4] = {'S', 'T', 'R', 'J'};

void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t get16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, uint32_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void EncodeImage(const ChannelFrames& frames, int32_t source, uint32_t quantum, uint32_t durationMs,
                 uint8_t* out) {
    const uint32_t n = frames.count;
    std::memcpy(out, kMagic, 4);
    out[4] = TR_IMAGE_FORMAT;
    out[5] = uint8_t(source);
    put16(out + 6, n);
    out[8] = kChannelCount;
    out[9] = uint8_t(quantum);
    put16(out + 10, durationMs > 0xFFFFu ? 0xFFFFu : durationMs);
    // The frames are stored point after point, as the image holds them.
    std::memcpy(out + kImageHeader, frames.value, size_t(n) * kChannelCount);
    const uint32_t body = kImageHeader + kChannelCount * n;
    put32(out + body, Crc32(out, body));
}

TrStatus DecodeImage(const uint8_t* image, uint32_t size, DecodedImage& decoded) {
    if (!image || size < ImageSize(2) || size > TR_REFERENCE_MAX_SIZE) return TR_BAD_REFERENCE;
    if (std::memcmp(image, kMagic, 4) != 0 || image[4] != TR_IMAGE_FORMAT) return TR_BAD_REFERENCE;
    const uint32_t n = get16(image + 6);
    if (image[5] > TR_SOURCE_LAST || image[8] != kChannelCount || image[9] == 0 || n < 2 ||
        n > kMaxImagePoints || size != ImageSize(n))
        return TR_BAD_REFERENCE;
    const uint32_t body = kImageHeader + kChannelCount * n;
    if (get32(image + body) != Crc32(image, body)) return TR_BAD_REFERENCE;
    decoded.source = image[5];
    decoded.quantum = image[9];
    decoded.durationMs = get16(image + 10);
    decoded.count = n;
    decoded.points = reinterpret_cast<const int8_t*>(image + kImageHeader);
    return TR_OK;
}

}  // namespace stylotrace
