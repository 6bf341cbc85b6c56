// The evaluation protocol on a labelled data set in the SVC2004 layout, independent of
// the engine: which signatures enroll a writer, which are judged against the template,
// and how the verdicts are counted per SEC factor.
//
// Per writer: enroll from genuine S1..S<enroll> (S1 gives the shape); judge genuine
// S11..S20 (false rejections), skilled forgeries S21..S40 and the other writers'
// S11..S20 (false acceptances). Each test is judged against the template as enrolled;
// with `adapt` the genuine tests run in order on the template each one leaves behind,
// as on a device, and the forgeries meet the template the last genuine test left.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stylomatch.h"

namespace smcli {

struct SignatureKey {
    int writer = 0;
    int number = 0;  // 1..20 genuine, 21..40 skilled forgeries
    auto operator<=>(const SignatureKey&) const = default;
};

// writer -> signature number -> path, from file names U<w>S<n>.TXT.
struct DatasetIndex {
    std::map<int, std::map<int, std::string>> files;

    bool has(SignatureKey k) const;
    const std::string& path(SignatureKey k) const;
};

// Lists the directory; false with a message when it cannot be read or holds no file of
// the layout.
bool IndexSvcDirectory(const std::string& dir, DatasetIndex& index, std::string& error);

using TemplateImage = std::array<uint8_t, VF_TEMPLATE_SIZE>;

// Every signature of a data set, loaded once.
using SampleSet = std::map<SignatureKey, std::vector<PenSample>>;

struct Judgement {
    VfStatus verdict = VF_RES_FAIL;
    bool accepted = false;
};

// What the protocol needs from the engine.
class EvalJudge {
  public:
    virtual ~EvalJudge() = default;
    virtual void useSec(int sec) = 0;
    // A complete template from these signatures in order, or nullopt.
    virtual std::optional<TemplateImage> enroll(std::span<const SignatureKey> signatures) = 0;
    // Judges one signature; `tpl` becomes the template as the engine returned it.
    virtual Judgement verify(TemplateImage& tpl, SignatureKey signature) = 0;
};

struct EvalOptions {
    int enrollCount = 5;
    bool adapt = false;
    int secFrom = 1;
    int secTo = 10;
};

struct TrialCount {
    int trials = 0;
    int errors = 0;  // verdicts that were neither pass nor fail (counted as not accepted)
    int accepted = 0;
    double acceptedPercent() const { return trials ? 100.0 * accepted / trials : 0.0; }
    double rejectedPercent() const { return trials ? 100.0 * (trials - accepted) / trials : 0.0; }
};

struct SecResult {
    int sec = 0;
    uint32_t param4 = 0;
    std::vector<int> notEnrolled;  // writers without a complete template
    int enrolled = 0;
    TrialCount genuine, skilled, random;
    std::map<int, TrialCount> genuineByWriter;

    double frr() const { return genuine.rejectedPercent(); }
    double skilledFar() const { return skilled.acceptedPercent(); }
    double randomFar() const { return random.acceptedPercent(); }
};

// Progress: (step done, steps in all), one step a writer and SEC factor.
using EvalProgress = std::function<void(int, int)>;

std::vector<SecResult> RunEvaluation(const DatasetIndex& index, const EvalOptions& options,
                                     EvalJudge& judge, int32_t param4Base,
                                     const EvalProgress& progress = {});

inline constexpr int kFirstGenuineTest = 11, kLastGenuineTest = 20;
inline constexpr int kFirstSkilled = 21, kLastSkilled = 40;

}  // namespace smcli
