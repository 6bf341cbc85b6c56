#include "hosts/core/system_password.h"

#include <dlfcn.h>

#include <cstdlib>

#include "hosts/core/shell_policy.h"
#include "platform/library_dir.h"
#include "platform/syscore/syscore.h"

namespace handheld {
namespace {

void* Syscore() {
    // Loaded once; the library keeps no state between calls.
    static void* handle = [] {
        const std::string path = platform::SystemPasswordLibrary();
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
    auto state = Function<GetPasswordStateFunction>("GetPasswordState");
    if (!state) return PasswordState::Unknown;
    switch (state()) {
        case 1:
            return PasswordState::Active;
        case 0:
            return PowerOnFlagSet() ? PasswordState::Missing : PasswordState::Inactive;
        default:
            return PasswordState::Damaged;
    }
}

std::u16string PasswordStateProblem(PasswordState state) {
    switch (state) {
        case PasswordState::Damaged:
            return u"The system password is damaged. The device stays locked until its owner is "
                   u"recognised.";
        case PasswordState::Missing:
            return u"The system password is missing although the power-on password is on. The "
                   u"device stays locked until its owner is recognised.";
        default:
            return {};
    }
}

bool CheckSystemPassword(const platform::Secret& password) {
    auto check = Function<CheckPasswordFunction>("CheckPassword");
    return check && check(password.OrNull()) == 1;
}

bool SystemPasswordSet() {
    auto state = Function<GetPasswordStateFunction>("GetPasswordState");
    // Without a password the empty text is the one that matches.
    return state && state() >= 0 && !CheckSystemPassword({});
}

bool RestoreSystemPassword(const platform::Secret& recognised) {
    const PasswordState state = PowerOnPasswordState();
    if (state != PasswordState::Damaged && state != PasswordState::Missing) return false;
    const bool on = PowerOnFlagSet();
    if (on && recognised.empty()) return false;
    auto restore = Function<RestorePasswordFunction>("RestorePassword");
    return restore && restore(recognised.OrNull(), on ? 1 : 0) == 1;
}

}  // namespace handheld
