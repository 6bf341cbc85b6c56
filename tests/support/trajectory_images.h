// The sample set's signatures as the dialog hands them over, and the trajectory verifier's
// reference images of pen samples, for tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "signature_file/pad_frame.h"
#include "signature_file/pen_stream.h"
#include "signature_file/signature_reader.h"
#include "stylotrace.h"

namespace scriv::testpen {

// Writer `writer`'s signature `number` of the SVC2004 sample set as the dialog would hand it
// over; empty when the file is absent.
inline std::vector<PenSample> SampleSignature(int writer, int number) {
    using namespace siginput;
    ReadResult r =
        ReadSignatureFile(std::string(SCRIV_DATA_DIR) + "/svc2004-task1/U" +
                          std::to_string(writer) + "S" + std::to_string(number) + ".TXT");
    if (!r.ok) return {};
    const PadFrame pad = SignPadFrame();
    return ToPenSamples(MapToFrame(r.signature, FrameMode::Pad, pad), pad.windowTop);
}

// The image of `samples`; empty when trMakeReference refuses them.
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

}  // namespace scriv::testpen
