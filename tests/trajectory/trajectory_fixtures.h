// Signatures for the trajectory verifier's tests: synthetic pen paths and the sample data
// in the dialog's sample form.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "signature_file/pad_frame.h"
#include "signature_file/pen_stream.h"
#include "signature_file/signature_reader.h"
#include "stylotrace.h"

namespace trajtest {

inline PenSample Down(int32_t x, int32_t y, uint32_t time) {
    PenSample s{};
    s.penState = 1;
    s.x = x;
    s.y = y;
    s.time = time;
    return s;
}

inline PenSample Lift(uint32_t time) {
    PenSample s{};
    s.penState = 0;
    s.time = time;
    return s;
}

// A looping two-stroke signature at 10 ms; `wobble` changes its shape a little.
inline std::vector<PenSample> Loops(double wobble = 0.0, uint32_t points = 120) {
    std::vector<PenSample> out;
    for (uint32_t i = 0; i < points; ++i) {
        const double a = 0.12 * i;
        out.push_back(Down(int32_t(60 + 40 * std::cos(a) + 1.5 * i + wobble * std::sin(3 * a)),
                           int32_t(60 + 25 * std::sin(2 * a) + wobble * std::cos(a)), 10 * i));
        if (i == points / 2) out.push_back(Lift(10 * i + 5));
    }
    out.push_back(Lift(10 * points));
    return out;
}

inline std::vector<uint8_t> ImageOf(const std::vector<PenSample>& samples,
                                    int32_t source = TR_SOURCE_STYLUS) {
    std::vector<uint8_t> image(TR_REFERENCE_MAX_SIZE);
    uint32_t size = 0;
    if (trMakeReference(samples.data(), uint32_t(samples.size()), source, image.data(),
                        uint32_t(image.size()), &size) != TR_OK)
        return {};
    image.resize(size);
    return image;
}

// A file of the SVC2004 sample set as the dialog would hand it over; empty when absent.
inline std::vector<PenSample> SampleSignature(int writer, int number) {
    using namespace scriv::siginput;
    const std::string path = std::string(SCRIV_DATA_DIR) + "/svc2004-task1/U" +
                             std::to_string(writer) + "S" + std::to_string(number) + ".TXT";
    ReadResult r = ReadSignatureFile(path);
    if (!r.ok) return {};
    const PadFrame pad = SignPadFrame();
    return ToPenSamples(MapToFrame(r.signature, FrameMode::Pad, pad), pad.windowTop);
}

}  // namespace trajtest
