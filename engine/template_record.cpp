// SignTemplate image <-> templateRecord, and the template's authentication code.
#include "engine/template_record.h"

#include <cstring>

namespace stylomatch {

namespace {

constexpr uint32_t kMask24 = 0xFFFFFFu;
constexpr uint32_t kMask16 = 0xFFFFu;
constexpr uint32_t kMask12 = 0xFFFu;

// Every step of both mixers is a bijection of its state (xor with a shift of itself, or a
// multiplication by an odd constant modulo the state width). Absorbing a field xors it
// into the state before mixing, so for fixed other fields the code is injective in any
// single field that fits the state: changing one covered value always changes the code.
uint32_t mix24(uint32_t x) {
    x &= kMask24;
    x ^= x >> 12;
    x = (x * 0x2C1B3Du) & kMask24;
    x ^= x >> 11;
    x = (x * 0x9E3779u) & kMask24;
    x ^= x >> 13;
    x = (x * 0x6A09E7u) & kMask24;
    x ^= x >> 12;
    return x;
}

// One light bijective round per field; the full mixer runs at the end, so that every
// field, the last one too, reaches every bit of the code.
uint32_t absorb(uint32_t state, uint32_t value, uint32_t position) {
    // The position term keeps equal values in different fields from cancelling.
    uint32_t x = ((state ^ (value & kMask24)) + position * 0x5BD1E9u) & kMask24;
    x = (x * 0x2C1B3Du) & kMask24;
    return x ^ (x >> 12);
}

uint32_t mix16(uint32_t x) {
    x &= kMask16;
    x ^= x >> 7;
    x = (x * 0x2F6Bu) & kMask16;
    x ^= x >> 9;
    x = (x * 0xA7C5u) & kMask16;
    return x;
}

// The 16 identity bytes folded into 16 bits; each byte step is a bijection, so a change of
// any single identity byte changes the fold as well.
uint32_t foldHolder(const uint8_t* holder) {
    uint32_t h = 0x9DC5u;
    for (int i = 0; i < 16; ++i)
        h = mix16(h ^ holder[i]);
    return h;
}

}  // namespace

void packFeaturePair(int32_t mean, int32_t sd, uint8_t* group) {
    const uint32_t m = static_cast<uint32_t>(mean) & kMask12;
    const uint32_t s = static_cast<uint32_t>(sd) & kMask12;
    group[0] = static_cast<uint8_t>(m & 0xFFu);
    group[1] = static_cast<uint8_t>((m >> 8) | ((s & 0x0Fu) << 4));
    group[2] = static_cast<uint8_t>(s >> 4);
}

void unpackFeaturePair(const uint8_t* group, int32_t* mean, int32_t* sd) {
    *mean = group[0] + 256 * (group[1] & 0x0F);
    *sd = (group[1] >> 4) + 16 * group[2];
}

bool parseTemplate(const uint8_t* image, TemplateRecord& record) {
    if (image[kTemplateMarkerOffset] != kTemplateFormat) return false;
    record.reserved = 0;
    std::memcpy(record.timeStamp, image + kTemplateTimeOffset, sizeof record.timeStamp);
    std::memcpy(record.holderId, image + kTemplateHolderOffset, sizeof record.holderId);
    record.signatureCount = image[kTemplateCountOffset];
    for (int k = 0; k < kFeatureCount; ++k)
        unpackFeaturePair(image + kTemplatePairsOffset + 3 * k, &record.mean[k], &record.sd[k]);
    record.authCode = image[kTemplateAuthOffset] + 256u * image[kTemplateAuthOffset + 1] +
                      65536u * image[kTemplateAuthOffset + 2];
    return true;
}

void serializeTemplate(const TemplateRecord& record, uint8_t* image) {
    image[kTemplateMarkerOffset] = kTemplateFormat;
    std::memcpy(image + kTemplateTimeOffset, record.timeStamp, sizeof record.timeStamp);
    std::memcpy(image + kTemplateHolderOffset, record.holderId, sizeof record.holderId);
    for (int k = 0; k < kFeatureCount; ++k)
        packFeaturePair(record.mean[k], record.sd[k], image + kTemplatePairsOffset + 3 * k);
    image[kTemplateCountOffset] = record.signatureCount;
    image[kTemplateAuthOffset] = static_cast<uint8_t>(record.authCode & 0xFFu);
    image[kTemplateAuthOffset + 1] = static_cast<uint8_t>((record.authCode >> 8) & 0xFFu);
    image[kTemplateAuthOffset + 2] = static_cast<uint8_t>((record.authCode >> 16) & 0xFFu);
}

uint32_t templateAuthCode(const TemplateRecord& record) {
    uint32_t position = 0;
    uint32_t state = absorb(0x5EED42u, foldHolder(record.holderId), position++);
    // hhmmss: the last six characters of the time stamp, each as its digit value
    // (a non-digit the same way; modulo 256 that is still one value per character).
    for (int i = 8; i < 14; ++i) {
        const uint32_t digit =
            static_cast<uint8_t>(static_cast<uint8_t>(record.timeStamp[i]) - '0');
        state = absorb(state, digit, position++);
    }
    // The image holds 12 bits of each value; the code covers exactly what it can carry.
    for (int k = 0; k < kFeatureCount; ++k) {
        state = absorb(state, static_cast<uint32_t>(record.mean[k]) & kMask12, position++);
        state = absorb(state, static_cast<uint32_t>(record.sd[k]) & kMask12, position++);
    }
    state = absorb(state, record.signatureCount, position++);
    return mix24(mix24(state));
}

bool checkTemplateAuth(const TemplateRecord& record) {
    if (record.signatureCount == 0) return true;
    return templateAuthCode(record) == record.authCode;
}

void sealTemplate(TemplateRecord& record) {
    record.authCode = templateAuthCode(record);
}

}  // namespace stylomatch

using namespace stylomatch;

extern "C" STYLOMATCH_API VfStatus eReturnTemplate(uint8_t* image) {
    if (engine.initMarker != kInitMarker) return VF_NOT_INIT;
    if (image == nullptr) return VF_INPUT_ERROR;
    if (engine.templateValid != 1) return VF_BAD_TEMPLATE_DATA;
    serializeTemplate(engine.templateRecord, image);
    engine.templateValid = 0;
    return VF_OK;
}
