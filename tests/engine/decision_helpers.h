// Builders for the decision tests: template images, held features, acceptable captures.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/state.h"
#include "engine/template_record.h"
#include "stylomatch.h"

namespace decisiontest {

using Values = std::array<int32_t, stylomatch::kFeatureCount>;
// The image plus caller bytes after it that the engine must never touch.
using Image = std::array<uint8_t, 96>;

constexpr uint8_t kGuard = 0xA7;
constexpr char kSentTime[] = "20261101080910";
constexpr char kVerifyTime[] = "20261224101112";

inline Values uniform(int32_t v) {
    Values a;
    a.fill(v);
    return a;
}

inline stylomatch::TemplateRecord record(const Values& mean, const Values& sd, uint8_t count) {
    stylomatch::TemplateRecord r{};
    std::memcpy(r.holderId, "Ada Lovelace    ", 16);
    std::memcpy(r.timeStamp, kSentTime, 14);
    r.signatureCount = count;
    for (int i = 0; i < stylomatch::kFeatureCount; ++i) {
        r.mean[i] = mean[i];
        r.sd[i] = sd[i];
    }
    stylomatch::sealTemplate(r);
    return r;
}

inline Image imageOf(const stylomatch::TemplateRecord& r) {
    Image image;
    image.fill(kGuard);
    stylomatch::serializeTemplate(r, image.data());
    return image;
}

inline Image imageOf(const Values& mean, const Values& sd, uint8_t count) {
    return imageOf(record(mean, sd, count));
}

// The features as a capture would leave them (no range check, unlike ePutFeatures).
inline void holdFeatures(const Values& v) {
    std::memcpy(stylomatch::engine.features, v.data(), sizeof stylomatch::engine.features);
    stylomatch::engine.featuresValid = 1;
}

// Capture statistics that pass the simplicity test with the defaults (T2 2000, T1 32).
inline void acceptableStats() {
    stylomatch::SignatureStats& s = stylomatch::engine.signatureStats;
    s.downTime = 2000;
    s.pauseTime = 0;
    s.xTurnCount = 15;
    s.yTurnCount = 15;
}

// eVerify with a fresh time stamp, as the host calls it.
inline VfStatus verify(const Image& image) {
    eVFSetTime(kVerifyTime);
    return eVerify(image.data());
}

inline bool guardsIntact(const Image& image) {
    for (size_t i = VF_TEMPLATE_SIZE; i < image.size(); ++i)
        if (image[i] != kGuard) return false;
    return true;
}

// The template fetched back after the last eVerify, parsed.
inline stylomatch::TemplateRecord fetched(Image* raw = nullptr) {
    Image image;
    image.fill(kGuard);
    stylomatch::TemplateRecord r{};
    if (eReturnTemplate(image.data()) == VF_OK) stylomatch::parseTemplate(image.data(), r);
    if (raw != nullptr) *raw = image;
    return r;
}

inline Values means(const stylomatch::TemplateRecord& r) {
    Values v;
    std::memcpy(v.data(), r.mean, sizeof r.mean);
    return v;
}

inline Values sds(const stylomatch::TemplateRecord& r) {
    Values v;
    std::memcpy(v.data(), r.sd, sizeof r.sd);
    return v;
}

}  // namespace decisiontest
