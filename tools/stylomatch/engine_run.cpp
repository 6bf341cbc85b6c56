#include "engine_run.h"

#include "lock/engine_session.h"

namespace smcli {

bool StartEngine(const EngineSettings& settings, std::string& error) {
    scrivlock::EngineSettings applet;
    applet.secFactor = settings.sec;
    if (scrivlock::StartEngineWithSecFactor(applet) != VF_OK) {
        error = "SEC factor " + std::to_string(settings.sec) +
                " gives a parameter 4 the engine refuses";
        return false;
    }
    for (auto [id, value] : settings.params) {
        if (eSetParam(id, value) != VF_OK) {
            error = "--param " + std::to_string(id) + "=" + std::to_string(value) +
                    ": the engine refuses it (no such parameter, or a value of 65536 or more)";
            return false;
        }
    }
    return true;
}

VfStatus Capture(const std::vector<PenSample>& samples, uint32_t flags) {
    return scrivlock::CaptureSignature(samples.data(), static_cast<uint32_t>(samples.size()),
                                       flags);
}

VerifyResult VerifyCaptured(TemplateImage& tpl) {
    const scrivlock::TemplateVerdict v = scrivlock::VerifyAgainstTemplate(tpl.data());
    return {v.verdict, v.returned};
}

std::string DrainTrace() {
    std::string text;
    uint8_t piece[1024];
    for (int guard = 0; guard < 64; ++guard) {  // the buffer holds 4096 bytes at most
        uint32_t length = sizeof piece;
        eGetData(VF_TRACE_CHANNEL, piece, &length);
        if (length == 0 || length > sizeof piece) break;
        text.append(reinterpret_cast<const char*>(piece), length);
    }
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

}  // namespace smcli
