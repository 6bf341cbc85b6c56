// Sample signatures written into the signature pad with the test driver's pen: the file read
// and mapped into the pad's frame, then drawn stroke by stroke with its own times driving the
// test clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/testing.h"
#include "signature_file/pad_frame.h"
#include "signature_file/signature_reader.h"

namespace scriv::testpen {

// A file of the SVC2004 sample set, in the pad's frame.
inline siginput::Signature LoadPadSignature(const std::string& name) {
    const auto read =
        siginput::ReadSignatureFile(std::string(SCRIV_DATA_DIR) + "/svc2004-task1/" + name);
    EXPECT_TRUE(read.ok) << read.error.describe();
    return siginput::MapToPad(read.signature, siginput::SignPadFrame());
}

// Pen down, moves and up for every stroke, then a second of quiet.
inline void DrawSignature(framework::testing::Probe& probe, framework::testing::Driver& driver,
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
    driver.Advance(1000);
}

}  // namespace scriv::testpen
