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

// The system password library (libsyscore.so) beside this one. Only the tests' (Debug) build
// lets $SCRIVLOCK_SYSCORE name another: a shipped program runs with the environment its
// session gives it, and must never load code from a path that environment chose.
std::string SystemPasswordLibrary();

}  // namespace platform
