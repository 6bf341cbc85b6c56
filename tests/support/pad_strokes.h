// Sample signatures in the signature pad's frame, and the test driver's pen drawing them with
// their own times driving the test clock. Free of GoogleTest, so that the benchmarks draw with
// it too; tests take signature_pen.h, which checks the reading.
#pragma once

#include <cstdint>
#include <string>

#include "framework/testing.h"
#include "signature_file/pad_frame.h"
#include "signature_file/signature_reader.h"

namespace scriv::testpen {

// A file of the SVC2004 sample set; when it reads, its signature mapped into the pad's frame.
inline siginput::ReadResult ReadPadSignature(const std::string& name) {
    siginput::ReadResult read =
        siginput::ReadSignatureFile(std::string(SCRIV_DATA_DIR) + "/svc2004-task1/" + name);
    if (read.ok) read.signature = siginput::MapToPad(read.signature, siginput::SignPadFrame());
    return read;
}

// Pen down, moves and up for every stroke.
inline void DrawStrokes(framework::testing::Probe& probe, framework::testing::Driver& driver,
                        const siginput::Signature& signature) {
    const uint32_t base = driver.Now();
    for (const auto& stroke : signature.strokes) {
        for (size_t i = 0; i < stroke.points.size(); ++i) {
            const auto& p = stroke.points[i];
            driver.SetNow(base + static_cast<uint32_t>(p.time));
            if (i == 0)
                probe.PenDown({p.x, p.y});
            else
                probe.PenMove({p.x, p.y});
        }
        driver.SetNow(base + static_cast<uint32_t>(stroke.liftTime));
        probe.PenUp({stroke.points.back().x, stroke.points.back().y});
    }
}

}  // namespace scriv::testpen
