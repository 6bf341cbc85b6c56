// Signatures for the trajectory verifier's tests: synthetic pen paths, the sample data and
// their reference images.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "stylotrace.h"
#include "tests/support/pen_samples.h"
#include "tests/support/trajectory_images.h"

namespace trajtest {

using scriv::testpen::Down;
using scriv::testpen::ImageOf;
using scriv::testpen::Lift;
using scriv::testpen::SampleSignature;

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

}  // namespace trajtest
