// A handwritten signature as read from a file: timed pen-down strokes.
//
// Times are milliseconds relative to the first pen-down point and kept exactly as the
// file gives them, so they may repeat or go backwards (and become negative); nothing is
// reordered. Readers, the pad mapping and the sample stream all speak this one type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scriv::siginput {

struct TimedPoint {
    int32_t x = 0;
    int32_t y = 0;
    int64_t time = 0;  // ms since the first pen-down point of the signature
};

// One pen contact: the points while the pen touched, then the moment it left.
struct Stroke {
    std::vector<TimedPoint> points;  // never empty
    int64_t liftTime = 0;            // when the pen went up after the last point
};

enum class SignatureFormat { Svc2004, PenSampleLines };

struct Signature {
    std::string source;  // file name, for messages
    SignatureFormat format = SignatureFormat::Svc2004;
    std::vector<Stroke> strokes;  // at least one stroke once read successfully

    size_t pointCount() const;
};

}  // namespace scriv::siginput
