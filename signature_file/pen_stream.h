// The PenSample stream the signature dialog would record for a signature, the pen paced at the
// touch screen's rate as on the device (platform/pen_rate.h).
//
// The dialog stores one state-1 sample per pen position while the stylus touches, and
// for every lift two pen-up markers (state 2, x = y = 0): one at the lift and one at the
// next touch; a final marker follows the last lift. It keeps at most 799 samples and
// silently drops the rest, and stores y relative to its window's top edge.
#pragma once

#include <cstddef>
#include <vector>

#include "signature_file/signature.h"
#include "stylomatch.h"

namespace scriv::siginput {

inline constexpr size_t kDialogSampleLimit = 799;

// `signature` must already be in the frame wanted (see MapToFrame). Times are taken
// modulo 2^32, as the engine reads them.
std::vector<PenSample> ToPenSamples(const Signature& signature, int windowTop = 0,
                                    size_t limit = kDialogSampleLimit);

}  // namespace scriv::siginput
