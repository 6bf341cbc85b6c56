// Enrollment of a template from three signatures, and its adaptation after a pass.
#pragma once

#include <cstdint>

#include "engine/state.h"

namespace stylomatch {

// What the engine stores for a value: its magnitude, at most 999.
int32_t clampValue(int64_t v);

// Stages 1 and 2: the signature becomes signature 1 (the means) or 2 (the SDs).
void enrollFirstSignature(TemplateRecord& w);
void enrollSecondSignature(TemplateRecord& w);

// Stage 3: the three signatures against one another; returns the decision outcome and
// fills the report (sum, distances and limits of the signature it speaks about).
int32_t enrollThirdSignature(TemplateRecord& w);

// After a qualifying pass: means and SDs move toward the signature; count up to 99.
void adaptTemplate(TemplateRecord& w);

}  // namespace stylomatch
