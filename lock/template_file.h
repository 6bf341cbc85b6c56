// The owner's template file "\Windows\<owner name>.tpl": the engine's template image and a
// compressed copy of one enrollment signature, as 8-bit text with CR LF line ends.
// Writing replaces the file in one step (written beside it, flushed, renamed over it), so a
// crash or a full disk leaves the previous template intact. The owner name and the time stamp
// are written as they stand, blanks and NULs included (the authentication code covers them),
// each on a line of its own, and such a line reads back the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "stylomatch.h"

namespace scrivlock {

inline constexpr size_t kShapeCapacity = 799;  // stored pairs

// Field positions in the SignTemplate image.
inline constexpr size_t kHolderOffset = VF_TPL_HOLDER;
inline constexpr size_t kHolderLength = VF_TPL_HOLDER_SIZE;
inline constexpr size_t kStampOffset = VF_TPL_TIME;
inline constexpr size_t kStampLength = VF_TPL_TIME_SIZE;
inline constexpr size_t kFeaturePairsOffset = VF_TPL_FEATURES;
inline constexpr size_t kFeaturePairsLength = VF_TPL_FEATURES_SIZE;
inline constexpr size_t kSignatureCountOffset = VF_TPL_COUNT;
inline constexpr size_t kAuthenticationOffset = VF_TPL_AUTH;
inline constexpr size_t kAuthenticationLength = VF_TPL_AUTH_SIZE;

struct ShapePoint {
    uint32_t x;
    uint32_t y;
};

struct OwnerTemplateRecord {
    uint8_t image[VF_TEMPLATE_SIZE];  // the SignTemplate handed to eVerify
    uint32_t shapeLength;  // 3 + 2 per pair (form 1) or 3 + 4 per pair (form 0); 3: no points
    uint8_t shapeForm;     // 1: one byte per coordinate; 0: 32-bit coordinates
    uint32_t shapeScale;   // from eRetreiveCompressed; 100 when unscaled
    ShapePoint shapePoints[kShapeCapacity];  // in form 1 only the low 8 bits count
};

// 14 digits "YYYYMMDDhhmmss" of the current local time and a terminating NUL.
void MakeTimeStamp(char buffer[15]);
void InitTemplateRecord(OwnerTemplateRecord& record, const std::u16string& ownerName);

// "\Windows\" + owner name + ".tpl"
std::u16string TemplateFilePath(const std::u16string& ownerName);
bool TemplateFileExists(const std::u16string& ownerName);

// Fills `record` from the file; on false the record is unchanged.
bool ReadTemplateFile(OwnerTemplateRecord& record, const std::u16string& path);
// Silently writes nothing when the file cannot be written; the old file then stays.
bool WriteTemplateFile(const OwnerTemplateRecord& record, const std::u16string& path);

// The file's text and its reading, for tools and tests. Formatting fails only for a
// record whose shapeLength claims more pairs than it can hold.
bool FormatTemplateFile(const OwnerTemplateRecord& record, std::string& text);
bool ParseTemplateFile(std::string_view text, OwnerTemplateRecord& record);

// Stored pairs as the writer counts them (0 for an unknown form).
uint32_t ShapePairCount(const OwnerTemplateRecord& record);

}  // namespace scrivlock
