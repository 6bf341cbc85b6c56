#include <cstdio>

#include "lock/settings_store.h"
#include "platform/utf16.h"
#include "tools/scrivctl/commands.h"

namespace scrivctl {

int RunIdentity(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::fputs("scrivctl: identity takes no arguments\n", stderr);
        return kExitUsage;
    }
    const std::u16string identity = scrivlock::GetDeviceIdentity();
    const bool fallback = identity == scrivlock::FallbackIdentity;
    std::printf("identity:   %s%s\n", platform::ToUtf8(identity).c_str(),
                fallback ? "  (identifier unreadable: fallback identity)" : "");
    std::printf("owner name: %s\n", platform::ToUtf8(scrivlock::GetOwnerName(identity)).c_str());
    return kExitOk;
}

}  // namespace scrivctl
