// Signatures of the sample set written into the signature pad with the test driver's pen, their
// own times driving the test clock.
#pragma once

#include <string>

#include "framework/testing.h"
#include "signature_file/pad_frame.h"
#include "signature_file/signature_reader.h"

// A file of the SVC2004 sample set in the pad's frame; no strokes when it cannot be read.
inline scriv::siginput::Signature LoadPadSignature(const std::string& name) {
    const auto read =
        scriv::siginput::ReadSignatureFile(std::string(SCRIV_DATA_DIR) + "/svc2004-task1/" + name);
    if (!read.ok) return {};
    return scriv::siginput::MapToPad(read.signature, scriv::siginput::SignPadFrame());
}

// Pen down, moves and up for every stroke.
inline void DrawSignature(framework::testing::Probe& p, framework::testing::Driver& driver,
                          const scriv::siginput::Signature& signature) {
    const uint32_t base = driver.Now();
    for (const auto& stroke : signature.strokes) {
        for (size_t i = 0; i < stroke.points.size(); ++i) {
            const auto& q = stroke.points[i];
            driver.SetNow(base + static_cast<uint32_t>(q.time));
            if (i == 0)
                p.PenDown({q.x, q.y});
            else
                p.PenMove({q.x, q.y});
        }
        driver.SetNow(base + static_cast<uint32_t>(stroke.liftTime));
        p.PenUp({stroke.points.back().x, stroke.points.back().y});
    }
}
