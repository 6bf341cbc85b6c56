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

}  // namespace smcli
