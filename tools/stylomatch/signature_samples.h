// A signature file as the engine should receive it: read, put into the frame the
// settings ask for, and turned into the dialog's sample stream.
#pragma once

#include <string>
#include <vector>

#include "arguments.h"
#include "stylomatch.h"

namespace smcli {

bool LoadSamples(const std::string& path, const EngineSettings& settings,
                 std::vector<PenSample>& samples, std::string& error);

// Why a sample stream holds no writing the features could describe ("3 points, all at one
// place, in 0 ms", "2 points, in 0 ms"), or "" for a real signature.
std::string DegenerateSignature(const std::vector<PenSample>& samples);

}  // namespace smcli
