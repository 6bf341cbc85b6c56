#include "hosts/core/redirect_prompt.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include "platform/device_path.h"
#include "platform/local_heap.h"
#include "platform/utf16.h"

namespace handheld {

::PromptForPasswdFunction LoadRedirectPrompt(const std::u16string& devicePath, std::string* error) {
    if (devicePath.empty() || devicePath.front() != u'\\') {
        if (error) *error = "\"Redirect\" is not a device path: " + platform::ToUtf8(devicePath);
        return nullptr;
    }
    std::string hostPath;
    std::string why;
    if (!platform::ResolveDevicePath(devicePath, hostPath, &why)) {
        if (error) *error = "\"Redirect\" refused: " + why;
        return nullptr;
    }
    struct stat st {};
    if (lstat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "\"Redirect\" names no library on the device: " + hostPath;
        return nullptr;
    }
    return LoadPromptFromLibrary(hostPath, error);
}

::PromptForPasswdFunction LoadPromptFromLibrary(const std::string& hostPath, std::string* error) {
    dlerror();
    // Stays loaded: its windows and statics live as long as the shell.
    void* handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) *error = dlerror();
        return nullptr;
    }
    auto prompt = reinterpret_cast<::PromptForPasswdFunction>(dlsym(handle, "PromptForPasswd"));
    if (!prompt && error) *error = hostPath + " has no PromptForPasswd export";
    return prompt;
}

std::optional<platform::Secret> RunRedirectPrompt(::PromptForPasswdFunction prompt, void* window) {
    char16_t* text = prompt(window);
    if (!text) return std::nullopt;
    const std::u16string_view view(text);
    platform::Secret password(view);
    platform::WipeBytes(text, view.size() * sizeof(char16_t));
    platform::LocalFree(text);
    // A text too long to take counts as none: the device stays locked.
    if (password.Error() != platform::SecretError::None) return std::nullopt;
    return password;
}

}  // namespace handheld
