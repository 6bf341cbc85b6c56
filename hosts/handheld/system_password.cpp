#include "hosts/handheld/system_password.h"

#include <dlfcn.h>

#include <cstdlib>

#include "hosts/handheld/build_libraries.h"
#include "platform/syscore/syscore.h"

namespace handheld {
namespace {

void* Syscore() {
    // Loaded once; the library keeps no state between calls.
    static void* handle = [] {
        const char* explicitPath = std::getenv("SCRIVLOCK_SYSCORE");
        const std::string path =
            explicitPath && *explicitPath ? explicitPath : BuildLibrary("libsyscore.so");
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
