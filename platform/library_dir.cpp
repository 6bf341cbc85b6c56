#include "platform/library_dir.h"

#include <dlfcn.h>

#include <cstdlib>

namespace platform {

std::string LibraryDirectory() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&LibraryDirectory), &info) || !info.dli_fname) return {};
    const std::string file = info.dli_fname;
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

std::string SystemLibrary(const char* name) {
    const std::string dir = LibraryDirectory();
    return dir.empty() ? std::string() : dir + "/" + name;
}

std::string SystemPasswordLibrary() {
#ifdef SCRIV_TEST_LIBRARY_LOCATIONS
    const char* explicitPath = std::getenv("SCRIVLOCK_SYSCORE");
    if (explicitPath && *explicitPath) return explicitPath;
#endif
    return SystemLibrary("libsyscore.so");
}

}  // namespace platform
