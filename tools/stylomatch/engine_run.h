// The engine driven as the applet drives it (its engine session), plus what only the tool
// adds: the user's --param settings after the applet's, and the trace read back as text.
#pragma once

#include <string>
#include <vector>

#include "arguments.h"
#include "eval_protocol.h"
#include "stylomatch.h"

namespace smcli {

// The applet's engine start with the tool's SEC factor, then the user's --param settings.
// False with a message when the engine refuses one of them.
bool StartEngine(const EngineSettings& settings, std::string& error);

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
