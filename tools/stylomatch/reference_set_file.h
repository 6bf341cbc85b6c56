// The tool's file of trajectory references: text, one reference image a line in hex, with
// `ap` exact as a hexadecimal float. Every image checks itself (trCheckReference); the file
// is replaced in one step and readable by its owner only, as it can replay the signature.
//
//   stylotrace-references 1
//   ap 0x1.8p+0
//   enrolled 5
//   image 5354524a01...        (one line per reference, enrollment references first)
#pragma once

#include <string>

#include "trajectory_run.h"

namespace smcli {

bool ReadReferenceSet(const std::string& path, ReferenceSet& set, std::string& error);
bool WriteReferenceSet(const std::string& path, const ReferenceSet& set, std::string& error);

}  // namespace smcli
