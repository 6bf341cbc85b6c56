#include "engine_judge.h"

#include "engine_run.h"
#include "enrollment.h"
#include "lock/engine_session.h"
#include "status_names.h"

namespace smcli {

EngineJudge::EngineJudge(EngineSettings settings, const SampleSet& samples)
    : settings_(std::move(settings)), samples_(samples) {}

void EngineJudge::useSec(int sec) {
    settings_.sec = sec;
}

std::optional<TemplateImage> EngineJudge::enroll(std::span<const SignatureKey> keys) {
    std::vector<std::vector<PenSample>> sigs;
    for (SignatureKey k : keys)
        sigs.push_back(samples_.at(k));
    EnrollResult result;
    EnrollOptions options;
    options.owner = "EVAL";
    std::string error;
    if (!Enroll(settings_, sigs, options, result, error) || result.end != EnrollEnd::Complete)
        return std::nullopt;
    return result.image;
}

Judgement EngineJudge::verify(TemplateImage& tpl, SignatureKey key) {
    std::string error;
    StartEngine(settings_, error);  // the settings were accepted before the run
    Capture(samples_.at(key), VF_LIVE_FEATURES);
    VerifyResult v = VerifyCaptured(tpl);
    return {v.verdict, scrivlock::IsRecognised(v.verdict, tpl[VF_TPL_COUNT])};
}

}  // namespace smcli
