#include "enrollment.h"

#include <cstring>

#include "engine_run.h"
#include "status_names.h"

namespace smcli {

TemplateImage EmptyTemplate(const std::string& owner, const std::string& timeStamp) {
    TemplateImage t{};
    t[0] = 1;
    for (size_t i = 0; i < 16; ++i)
        t[1 + i] = i < owner.size() ? uint8_t(owner[i]) : ' ';
    for (size_t i = 0; i < 14; ++i)
        t[17 + i] = i < timeStamp.size() ? uint8_t(timeStamp[i]) : '0';
    return t;
}

namespace {

bool captureShape(const EngineSettings& settings, const std::vector<PenSample>& samples,
                  const std::string& owner, EnrollResult& result, std::string& error) {
    if (!StartEngine(settings, error)) return false;
    int32_t byteForm = 0;
    eReadParam(VF_PARAM_COMPRESS_BYTE_FORM, &byteForm);
    result.shape.form = byteForm == 1 ? 1 : 0;
    result.image = EmptyTemplate(owner, MakeTimeStamp());
    Capture(samples, VF_LIVE_CAPTURE);
    std::vector<VfPoint> pairs(kShapeCapacity);
    uint32_t count = kShapeCapacity, scale = 100;
    eRetreiveCompressed(pairs.data(), &count, &scale);
    pairs.resize(std::min<size_t>({count, kShapeCapacity, kStoredShapePairs}));
    if (result.shape.form == 1)
        for (VfPoint& p : pairs)
            p = {p.x & 0xFF, p.y & 0xFF};
    result.shape.points = std::move(pairs);
    result.shape.scale = scale;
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
        const int count = result.image[70];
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
        if (count >= kCompleteSignatureCount) {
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
                   std::to_string(kCompleteSignatureCount) +
                   " signatures; give more signatures of the same sign";
        }
        case EnrollEnd::TooManyPasses:
            return last + ": enrollment aborted, maximum attempts exceeded (pass limit " +
                   std::to_string(kEnrollPassLimit) + ")";
    }
    return "enrollment ended";
}

}  // namespace smcli
