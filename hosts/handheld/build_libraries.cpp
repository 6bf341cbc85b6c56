#include "hosts/handheld/build_libraries.h"

#include <unistd.h>

#include <climits>

namespace handheld {

std::string BuildLibraryDir() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string program(buffer, static_cast<size_t>(n));
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos) return {};
    return program.substr(0, slash) + "/../lib";
}

std::string BuildLibrary(const char* name) {
    const std::string dir = BuildLibraryDir();
    return dir.empty() ? std::string() : dir + "/" + name;
}

}  // namespace handheld
