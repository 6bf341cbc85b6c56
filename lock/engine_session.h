// One run of the engine as the applet drives it: eVFInit and the applet's parameter settings,
// one capture, then either the compressed shape for a new template or one eVerify on the
// template image. The capture dialog, the stylomatch tool, the tests and the benchmarks all go
// through here, so a figure measured with the tool is the device's by construction.
#pragma once

#include <cstdint>

#include "lock/param_file.h"
#include "lock/template_file.h"
#include "stylomatch.h"

namespace scrivlock {

// eVFInit, then the settings of this device: its parameter file and the applet's defaults.
void StartEngine(EngineSettings& settings);
// eVFInit, then the applet's defaults with the SEC factor already in `settings` (as if the
// parameter file had said so). The result of setting parameter 4: a factor whose scaled
// value the engine refuses leaves the default.
VfStatus StartEngineWithSecFactor(EngineSettings& settings);

// eLiveInit(flags), the samples, eLiveEnd. The status of eLiveEnd, or of the first call that
// refused; a full sample store is not a refusal.
VfStatus CaptureSignature(const PenSample* samples, uint32_t count, uint32_t flags);

// The compressed shape of the capture (taken with VF_LIVE_CAPTURE) into the record, as the
// first enrollment pass stores it. `count` holds the capacity of `buffer` and becomes the
// number of pairs the engine wrote there, `scale` its scale; at most kShapeCapacity pairs are
// kept, in the record's shape form.
void StoreCompressedShape(OwnerTemplateRecord& record, VfPoint* buffer, uint32_t& count,
                          uint32_t& scale);

struct TemplateVerdict {
    VfStatus verdict = VF_RES_FAIL;
    bool returned = false;  // eReturnTemplate wrote the image
};

// The local time for the engine, eVerify on `image`, and eReturnTemplate back into it.
TemplateVerdict VerifyAgainstTemplate(uint8_t image[VF_TEMPLATE_SIZE]);

// Whether a verdict on a template of `signatureCount` signatures releases the device: a pass
// on a complete template. An exact copy of the template is no pass.
bool IsRecognised(VfStatus verdict, uint8_t signatureCount);

}  // namespace scrivlock
