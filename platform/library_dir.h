// Where the system's own libraries are: the folder this platform library was loaded from.
// The applet and libsyscore.so are built and installed beside it, so a program or library
// finds them from wherever the tree was copied or installed, never through a fixed path.
#pragma once

#include <string>

namespace platform {

// The folder of libscrivplatform.so in this process (no trailing slash); empty when it
// cannot be told.
std::string LibraryDirectory();

// LibraryDirectory() + "/" + name, or empty.
std::string SystemLibrary(const char* name);

}  // namespace platform
