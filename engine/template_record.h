// The SignTemplate byte image, its working record and its authentication code.
#pragma once

#include <cstdint>

#include "engine/state.h"

namespace stylomatch {

// Byte offsets of the 74-byte image.
constexpr int kTemplateMarkerOffset = VF_TPL_FORMAT;
constexpr int kTemplateHolderOffset = VF_TPL_HOLDER;
constexpr int kTemplateTimeOffset = VF_TPL_TIME;
constexpr int kTemplatePairsOffset = VF_TPL_FEATURES;
constexpr int kTemplateCountOffset = VF_TPL_COUNT;
constexpr int kTemplateAuthOffset = VF_TPL_AUTH;
constexpr uint8_t kTemplateFormat = 1;

// One feature group: two 12-bit values in three bytes; only the low 12 bits are kept.
void packFeaturePair(int32_t mean, int32_t sd, uint8_t* group);
void unpackFeaturePair(const uint8_t* group, int32_t* mean, int32_t* sd);

// False, with the record untouched, when the format marker is not 1.
bool parseTemplate(const uint8_t* image, TemplateRecord& record);
// Writes bytes 0 to 73 and nothing beyond.
void serializeTemplate(const TemplateRecord& record, uint8_t* image);

// 24-bit digest of the covered fields: folded holder identity, time-of-day digits,
// every mean and SD, the signature count.
uint32_t templateAuthCode(const TemplateRecord& record);
// An empty template (count 0) is not authenticated.
bool checkTemplateAuth(const TemplateRecord& record);
void sealTemplate(TemplateRecord& record);

}  // namespace stylomatch
