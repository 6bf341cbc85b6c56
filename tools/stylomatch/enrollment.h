// Enrollment from signature files through the applet's own enrollment (lock/enrollment.h):
// the first signature only supplies the stored shape; every further one is an eVerify on
// the template so far, until the engine completes it (signature count 3) or the pass limit
// of 9 is passed. The user of the tool answers OK to every prompt: a weak sign restarts
// the pass count and the shape, a failed enrollment starts the template over, as on the
// device.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "arguments.h"
#include "eval_protocol.h"
#include "stylomatch.h"

namespace smcli {

// The compressed signature kept beside the template (the applet's stored shape).
struct CompressedShape {
    uint8_t form = 0;      // 1: one byte a coordinate, 0: 32-bit values
    uint32_t scale = 100;  // the scale eRetreiveCompressed returned
    std::vector<VfPoint> points;
};

enum class EnrollEnd {
    Complete,
    WeakSign,          // only when stopping at the first setback
    FailedEnrollment,  // only when stopping at the first setback
    FilesRanOut,
    TooManyPasses,
};

struct EnrollPass {
    size_t file = 0;  // index into the signatures given
    VfStatus verdict = VF_OK;
    int countAfter = 0;
};

struct EnrollResult {
    EnrollEnd end = EnrollEnd::FilesRanOut;
    TemplateImage image{};
    CompressedShape shape;
    size_t shapeFile = 0;  // the signature that gave the shape: the first after a weak sign
    std::vector<EnrollPass> passes;
    size_t filesUsed = 0;
};

struct EnrollOptions {
    std::string owner = "OWNER";
    bool stopOnSetback = false;  // end at the first weak sign or failed enrollment
};

inline constexpr int kEnrollPassLimit = 9;

// False with a message when the engine settings are refused.
bool Enroll(const EngineSettings& settings, std::span<const std::vector<PenSample>> signatures,
            const EnrollOptions& options, EnrollResult& result, std::string& error);

// One line for the user, naming the file that ended the enrollment where it matters.
std::string DescribeEnrollEnd(const EnrollResult& result, std::span<const std::string> names);

}  // namespace smcli
