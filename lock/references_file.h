// The owner's trajectory references "\Windows\<owner name>.ref", beside the template file:
// every signature of the last completed enrollment in the trajectory verifier's stored form,
// the references a passing unlock adapted (when that is switched on), the owners' spread `ap`
// and the kind of pen they were written with. The file is a replay kit of the owner's
// signature: owner-only, never printed, never logged.
//
// Binary, little-endian, a length and a digest so that a cut, damaged or foreign file is
// refused as a whole (docs/references-file.md):
//   "SCRVREF\n"  format 1 (u16)  total length (u32)  source (u8)  enrolled (u8)  adapted (u8)
//   0 (u8)  owner name (16 bytes, blank-padded)  ap (IEEE-754 double)
//   then per reference: its length (u32) and bytes, enrolled first, adapted oldest first
//   BLAKE2b-128 of everything before it.
// Writing replaces the file in one step (written beside it, flushed, renamed over it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lock/capture_source.h"

namespace scrivlock {

inline constexpr uint16_t kReferencesFormat = 1;
// What one score of the trajectory verifier takes: an enrollment's passes (four as a rule)
// and the adapted ones.
inline constexpr size_t kMaxEnrolledReferences = 13;
inline constexpr size_t kMaxAdaptedReferences = 3;
inline constexpr size_t kMaxReferenceBytes = 1024;

struct TrajectoryReferences {
    CaptureSource source = CaptureSource::Unknown;
    double ap = 0.0;
    std::vector<std::vector<uint8_t>> enrolled;
    std::vector<std::vector<uint8_t>> adapted;  // oldest first
};

// The newest adapted reference; with kMaxAdaptedReferences already there the oldest gives
// way. The enrolled ones and ap stay.
void AddAdaptedReference(TrajectoryReferences& refs, std::vector<uint8_t> reference);

// "\Windows\" + owner name + ".ref"
std::u16string ReferencesFilePath(const std::u16string& ownerName);

// Fills `refs` from the owner's file; false (and `refs` unchanged) when it is missing,
// unreadable, cut, damaged, of another format or another owner's.
bool ReadReferencesFile(TrajectoryReferences& refs, const std::u16string& ownerName);
// Replaces the owner's file; false when nothing was written (the old file then stays).
bool WriteReferencesFile(const TrajectoryReferences& refs, const std::u16string& ownerName);

// The file's bytes, for tools and tests. Formatting fails for counts or sizes beyond the
// limits above.
bool FormatReferencesFile(const TrajectoryReferences& refs, const std::u16string& ownerName,
                          std::string& bytes);
bool ParseReferencesFile(std::string_view bytes, const std::u16string& ownerName,
                         TrajectoryReferences& refs);

}  // namespace scrivlock
