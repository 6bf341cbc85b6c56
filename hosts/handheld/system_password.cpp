#include "hosts/handheld/system_password.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/library_dir.h"
#include "platform/syscore/syscore.h"

namespace handheld {
namespace {

constexpr char kLocationVariable[] = "SCRIVLOCK_SYSCORE";

std::string SyscorePath() {
    const char* explicitPath = std::getenv(kLocationVariable);
    return explicitPath && *explicitPath ? explicitPath : platform::SystemLibrary("libsyscore.so");
}

void* Syscore() {
    // Loaded once; the library keeps no state between calls.
    static void* handle = [] {
        const std::string path = SyscorePath();
        return path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }();
    return handle;
}

template <typename F>
F Function(const char* name) {
    void* handle = Syscore();
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

}  // namespace

PasswordState PowerOnPasswordState() {
    auto active = Function<GetPasswordActiveFunction>("GetPasswordActive");
    if (!active) return PasswordState::Unknown;
    return active() == 1 ? PasswordState::Active : PasswordState::Inactive;
}

bool CheckSystemPassword(const std::u16string& password) {
    auto check = Function<CheckPasswordFunction>("CheckPassword");
    return check && check(password.empty() ? nullptr : password.c_str()) == 1;
}

}  // namespace handheld
