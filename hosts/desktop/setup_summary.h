// What scrivlock-setup ends with: what is now set on the desktop's device, one line each,
// read from the device itself (never what a dialog last showed).
#pragma once

#include <string>
#include <vector>

namespace desktop {

std::vector<std::string> SetupSummaryLines();

}  // namespace desktop
