#include "platform/library_dir.h"

#include <dlfcn.h>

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

}  // namespace platform
