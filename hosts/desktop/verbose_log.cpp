#include "hosts/desktop/verbose_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace desktop {
namespace {

bool& verbose() {
    static bool on = [] {
        const char* text = std::getenv("SCRIVLOCK_VERBOSE");
        return text && std::strcmp(text, "1") == 0;
    }();
    return on;
}

}  // namespace

bool Verbose() {
    return verbose();
}

void SetVerbose(bool on) {
    verbose() = on;
}

void VerboseLine(const char* format, ...) {
    if (!verbose()) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

}  // namespace desktop
