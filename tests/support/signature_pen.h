// Sample signatures written into the signature pad with the test driver's pen (pad_strokes.h),
// the reading checked, and a second of quiet after each.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pad_strokes.h"

namespace scriv::testpen {

// A file of the SVC2004 sample set, in the pad's frame.
inline siginput::Signature LoadPadSignature(const std::string& name) {
    const siginput::ReadResult read = ReadPadSignature(name);
    EXPECT_TRUE(read.ok) << read.error.describe();
    return read.signature;
}

// Pen down, moves and up for every stroke, then a second of quiet.
inline void DrawSignature(framework::testing::Probe& probe, framework::testing::Driver& driver,
                          const siginput::Signature& signature) {
    DrawStrokes(probe, driver, signature);
    driver.Advance(1000);
}

}  // namespace scriv::testpen
