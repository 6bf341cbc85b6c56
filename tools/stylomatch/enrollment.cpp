#include "enrollment.h"

#include <cstring>
#include <memory>

#include "lock/engine_session.h"

#include "engine_run.h"
#include "status_names.h"

namespace smcli {

namespace {

// The first signature: a fresh record, as the applet's registration starts it, and the
// signature's compressed shape in the record's shape form.
bool captureShape(const EngineSettings& settings, const std::vector<PenSample>& samples,
                  const std::string& owner, EnrollResult& result, std::string& error) {
    if (!StartEngine(settings, error)) return false;
    auto record = std::make_unique<scrivlock::OwnerTemplateRecord>();
    scrivlock::InitTemplateRecord(*record, std::u16string(owner.begin(), owner.end()));
    Capture(samples, VF_LIVE_CAPTURE);
    std::vector<VfPoint> buffer(kShapeCapacity);
    uint32_t count = kShapeCapacity, scale = 100;
    scrivlock::StoreCompressedShape(*record, buffer.data(), count, scale);
    std::memcpy(result.image.data(), record->image, VF_TEMPLATE_SIZE);
    result.shape.form = record->shapeForm;
    result.shape.scale = record->shapeScale;
    result.shape.points.clear();
    const uint32_t pairs = scrivlock::ShapePairCount(*record);
    for (uint32_t i = 0; i < pairs; ++i)
        result.shape.points.push_back({record->shapePoints[i].x, record->shapePoints[i].y});
    return true;
}

}  // namespace

bool Enroll(const EngineSettings& settings, std::span<const std::vector<PenSample>> signatures,
            const EnrollOptions& options, EnrollResult& result, std::string& error) {
    result = EnrollResult{};
    if (signatures.empty()) {
        result.end = EnrollEnd::FilesRanOut;
        return true;
    }
    if (!captureShape(settings, signatures[0], options.owner, result, error)) return false;
    result.filesUsed = 1;
    int passNumber = 1;
    for (size_t i = 1; i < signatures.size(); ++i) {
        if (!StartEngine(settings, error)) return false;
        Capture(signatures[i], VF_LIVE_FEATURES);
        VerifyResult v = VerifyCaptured(result.image);
        const int count = result.image[VF_TPL_COUNT];
        result.passes.push_back({i, v.verdict, count});
        result.filesUsed = i + 1;
        if (v.verdict == VF_RES_WEAK_SIGN) {
            passNumber = 0;
            if (options.stopOnSetback) {
                result.end = EnrollEnd::WeakSign;
                return true;
            }
        }
        if (v.verdict == VF_RES_FAIL_ENROLL && options.stopOnSetback) {
            result.end = EnrollEnd::FailedEnrollment;
            return true;
        }
        if (passNumber > kEnrollPassLimit) {
            result.end = EnrollEnd::TooManyPasses;
            return true;
        }
        if (count >= VF_TPL_COMPLETE_COUNT) {
            result.end = EnrollEnd::Complete;
            return true;
        }
        ++passNumber;
    }
    result.end = EnrollEnd::FilesRanOut;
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
