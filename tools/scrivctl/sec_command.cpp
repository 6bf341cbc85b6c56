#include <cstdio>
#include <stdexcept>
#include <string>

#include "lock/param_file.h"
#include "lock/sec_setting.h"
#include "tools/scrivctl/commands.h"

namespace scrivctl {

int RunSec(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        std::fputs("scrivctl: sec takes at most one number (1 to 10)\n", stderr);
        return kExitUsage;
    }
    if (args.empty()) {
        std::printf("SEC %d\n", scrivlock::ReadSecFactor());
        return kExitOk;
    }
    const std::string& text = args.front();
    int factor = 0;
    size_t used = 0;
    try {
        factor = std::stoi(text, &used, 10);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || factor < scrivlock::kSecFactorMin ||
        factor > scrivlock::kSecFactorMax) {
        std::fprintf(stderr, "scrivctl: SEC must be a whole number from 1 to 10, not '%s'\n",
                     text.c_str());
        return kExitUsage;
    }
    std::string error;
    if (!scrivlock::WriteSecFactor(factor, &error)) {
        std::fprintf(stderr, "scrivctl: %s\n", error.c_str());
        return kExitStore;
    }
    std::printf("SEC %d\n", factor);
    return kExitOk;
}

}  // namespace scrivctl
