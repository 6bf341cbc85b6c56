// The engine driven as the applet drives it: eVFInit, the applet's parameter settings,
// a capture, the local time, eVerify, eReturnTemplate.
#pragma once

#include <string>
#include <vector>

#include "arguments.h"
#include "eval_protocol.h"
#include "stylomatch.h"

namespace smcli {

// eVFInit, then what the applet's parameter loading leaves (parameter 4 scaled by the SEC
// factor, parameter 41 = 3), then the user's --param settings. False with a message when
// the engine refuses one of them.
bool StartEngine(const EngineSettings& settings, std::string& error);

// Local time as "YYYYMMDDhhmmss".
std::string MakeTimeStamp();

// eLiveInit(flags), the samples, eLiveEnd; the status of eLiveEnd (or of the first call
// that refused).
VfStatus Capture(const std::vector<PenSample>& samples, uint32_t flags);

struct VerifyResult {
    VfStatus verdict = VF_RES_FAIL;
    bool templateReturned = false;  // eReturnTemplate wrote `tpl`
};

// eVFSetTime with the local time, eVerify on `tpl`, eReturnTemplate into `tpl`.
VerifyResult VerifyCaptured(TemplateImage& tpl);

// Everything the trace buffer holds, CR LF turned into LF.
std::string DrainTrace();

}  // namespace smcli
