// Template records with known contents, and their comparison.
#pragma once

#include <cstring>
#include <string>

#include "lock/template_file.h"

namespace scrivlock::test {

inline OwnerTemplateRecord MakeRecord(uint8_t form, uint32_t pairs, uint8_t seed = 0) {
    OwnerTemplateRecord r{};
    r.image[0] = 1;
    std::memcpy(r.image + kHolderOffset, "ABCDEF0123456789", kHolderLength);
    std::memcpy(r.image + kStampOffset, "20261224013000", kStampLength);
    for (size_t i = 0; i < kFeaturePairsLength; ++i)
        r.image[kFeaturePairsOffset + i] = static_cast<uint8_t>(i * 7 + seed);
    r.image[kSignatureCountOffset] = 3;
    r.image[kAuthenticationOffset] = 0x0A;
    r.image[kAuthenticationOffset + 1] = static_cast<uint8_t>(0xB0 + seed);
    r.image[kAuthenticationOffset + 2] = 0xFF;
    r.shapeForm = form;
    r.shapeScale = 100 + seed;
    r.shapeLength = 3 + pairs * (form == 1 ? 2 : 4);
    for (uint32_t i = 0; i < pairs; ++i) {
        const uint32_t x = (i * 37 + seed) % (form == 1 ? 256 : 70000);
        const uint32_t y = (i * 11 + 5) % (form == 1 ? 256 : 70000);
        r.shapePoints[i] = i % 9 == 8 ? ShapePoint{0, 0} : ShapePoint{x, y};
    }
    return r;
}

inline bool SameRecord(const OwnerTemplateRecord& a, const OwnerTemplateRecord& b) {
    if (std::memcmp(a.image, b.image, sizeof a.image) != 0 || a.shapeLength != b.shapeLength ||
        a.shapeForm != b.shapeForm || a.shapeScale != b.shapeScale)
        return false;
    const uint32_t pairs = ShapePairCount(a);
    for (uint32_t i = 0; i < pairs && i < kShapeCapacity; ++i)
        if (a.shapePoints[i].x != b.shapePoints[i].x || a.shapePoints[i].y != b.shapePoints[i].y)
            return false;
    return true;
}

}  // namespace scrivlock::test
