#include "enrollment.h"

#include <cstring>
#include <memory>

#include "lock/enrollment.h"

#include "engine_run.h"
#include "status_names.h"

namespace smcli {

namespace {

// The tool's user answers OK to every prompt; the engine starts with the tool's settings.
class ToolHost : public scrivlock::AgreeingHost {
  public:
    explicit ToolHost(const EngineSettings& settings) : m_settings(settings) {}
    bool StartEngine(scrivlock::EngineSettings& applet) override {
        applet.passLimit = kEnrollPassLimit;
        return smcli::StartEngine(m_settings, m_error);
    }
    const std::string& Error() const { return m_error; }

  private:
    const EngineSettings& m_settings;
    std::string m_error;
};

void keepShape(const scrivlock::OwnerTemplateRecord& record, uint32_t scale,
               CompressedShape& shape) {
    shape.form = record.shapeForm;
    shape.scale = scale;
    shape.points.clear();
    const uint32_t pairs = scrivlock::ShapePairCount(record);
    for (uint32_t i = 0; i < pairs; ++i)
        shape.points.push_back({record.shapePoints[i].x, record.shapePoints[i].y});
}

}  // namespace

bool Enroll(const EngineSettings& settings, std::span<const std::vector<PenSample>> signatures,
            const EnrollOptions& options, EnrollResult& result, std::string& error) {
    result = EnrollResult{};
    if (signatures.empty()) {
        result.end = EnrollEnd::FilesRanOut;
        return true;
    }
    ToolHost host(settings);
    auto record = std::make_unique<scrivlock::OwnerTemplateRecord>();
    scrivlock::Enrollment enrollment(host, *record,
                                     std::u16string(options.owner.begin(), options.owner.end()));
    result.end = EnrollEnd::FilesRanOut;
    for (size_t i = 0; i < signatures.size() && result.end == EnrollEnd::FilesRanOut; ++i) {
        const std::vector<PenSample>& samples = signatures[i];
        const scrivlock::EnrollmentState state =
            enrollment.Accept(samples.data(), static_cast<uint32_t>(samples.size()),
                              scrivlock::CaptureSource::Unknown);
        if (enrollment.EngineRefused()) {
            error = host.Error();
            return false;
        }
        result.filesUsed = i + 1;
        // A file without samples is no signature: as on the pad, no pass.
        if (!samples.empty() &&
            enrollment.LastOperation() == scrivlock::FlowOperation::FurtherPass) {
            const VfStatus verdict = enrollment.LastVerdict();
            result.passes.push_back({i, verdict, enrollment.SignatureCount()});
            if (options.stopOnSetback && verdict == VF_RES_WEAK_SIGN)
                result.end = EnrollEnd::WeakSign;
            else if (options.stopOnSetback && verdict == VF_RES_FAIL_ENROLL)
                result.end = EnrollEnd::FailedEnrollment;
        }
        if (result.end != EnrollEnd::FilesRanOut) break;
        if (state == scrivlock::EnrollmentState::Completed) result.end = EnrollEnd::Complete;
        // Every answer is OK, so the only end short of completion is the pass limit.
        if (state == scrivlock::EnrollmentState::Ended) result.end = EnrollEnd::TooManyPasses;
    }
    std::memcpy(result.image.data(), record->image, VF_TEMPLATE_SIZE);
    result.shapeFile = enrollment.ShapeSignature();
    keepShape(*record, enrollment.CompressedScale(), result.shape);
    return true;
}

std::string DescribeEnrollEnd(const EnrollResult& r, std::span<const std::string> names) {
    auto nameOf = [&](size_t i) { return i < names.size() ? names[i] : std::to_string(i + 1); };
    const std::string last = r.filesUsed ? nameOf(r.filesUsed - 1) : std::string();
    switch (r.end) {
        case EnrollEnd::Complete:
            return "template complete after " + std::to_string(r.filesUsed) + " signatures (" +
                   last + ")";
        case EnrollEnd::WeakSign:
            return last +
                   ": the engine found the sign too simple (VF_RES_WEAK_SIGN); "
                   "the template was emptied. Please choose a more secure sign.";
        case EnrollEnd::FailedEnrollment:
            return last +
                   ": enrollment failed (VF_RES_FAIL_ENROLL): the signatures "
                   "disagree; the template is back at count 0";
        case EnrollEnd::FilesRanOut: {
            const int count = r.passes.empty() ? 0 : r.passes.back().countAfter;
            return "files ran out: the template holds " + std::to_string(count) + " of " +
                   std::to_string(VF_TPL_COMPLETE_COUNT) +
                   " signatures; give more signatures of the same sign";
        }
        case EnrollEnd::TooManyPasses:
            return last + ": enrollment aborted, maximum attempts exceeded (pass limit " +
                   std::to_string(kEnrollPassLimit) + ")";
    }
    return "enrollment ended";
}

}  // namespace smcli
