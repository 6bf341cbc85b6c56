#include "engine_run.h"

#include <ctime>

namespace smcli {

bool StartEngine(const EngineSettings& settings, std::string& error) {
    eVFInit();
    // The applet's parameter loading: every parameter re-applied at its value, 4 scaled by
    // the SEC factor, 41 set to 3.
    int32_t base4 = 0;
    for (int32_t id = 1; id <= 46; ++id) {
        int32_t value = 0, def = 0, lo = 0, hi = 0;
        eReadParamAll(id, &value, &def, &lo, &hi);
        if (id == 1 || id == 9) continue;
        if (id == 4) {
            base4 = value;
            eSetParam(4, ScaledThreshold(settings.sec, base4));
        } else if (id == 41) {
            eSetParam(41, 3);
        } else {
            eSetParam(id, static_cast<uint32_t>(value));
        }
    }
    if (eSetParam(4, ScaledThreshold(settings.sec, base4)) != VF_OK) {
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

std::string MakeTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(buf, 14);
}

VfStatus Capture(const std::vector<PenSample>& samples, uint32_t flags) {
    VfStatus s = eLiveInit(flags);
    if (s != VF_OK) return s;
    s = eLiveNextSamples(samples.data(), static_cast<uint32_t>(samples.size()));
    if (s != VF_OK && s != VF_INPUT_FULL) return s;
    return eLiveEnd();
}

VerifyResult VerifyCaptured(TemplateImage& tpl) {
    const std::string stamp = MakeTimeStamp();
    eVFSetTime(stamp.c_str());
    VerifyResult r;
    r.verdict = eVerify(tpl.data());
    TemplateImage back{};
    if (eReturnTemplate(back.data()) == VF_OK) {
        tpl = back;
        r.templateReturned = true;
    }
    return r;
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
