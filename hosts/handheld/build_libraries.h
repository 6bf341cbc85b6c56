// Where the handheld finds the libraries it was built with: build/lib beside build/bin.
#pragma once

#include <string>

namespace handheld {

// The directory of the running program's ../lib, or empty when it cannot be told.
std::string BuildLibraryDir();
// BuildLibraryDir() + "/" + name, or empty.
std::string BuildLibrary(const char* name);

}  // namespace handheld
