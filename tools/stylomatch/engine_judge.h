// The evaluation's judge on the real engine: enrollment as the applet's registration,
// verification as the applet's verification, on samples loaded once.
#pragma once

#include <map>
#include <vector>

#include "arguments.h"
#include "eval_protocol.h"

namespace smcli {

class EngineJudge : public EvalJudge {
  public:
    // `settings` must have passed StartEngine once; `samples` must outlive the judge.
    EngineJudge(EngineSettings settings, const SampleSet& samples);

    void useSec(int sec) override;
    std::optional<TemplateImage> enroll(std::span<const SignatureKey> keys) override;
    Judgement verify(TemplateImage& tpl, SignatureKey key) override;

  private:
    EngineSettings settings_;
    const SampleSet& samples_;
};

}  // namespace smcli
