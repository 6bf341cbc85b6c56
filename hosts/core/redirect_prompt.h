// The power-on password prompt of the library that "Redirect" names. The value must be a device
// path ("\Windows\Scrivlock.cpl") inside the device root; anything else is refused, so that a
// registry value can never make the shell run code from elsewhere on the host.
#pragma once

#include <optional>
#include <string>

#include "platform/secret.h"
#include "scrivlock.h"

namespace handheld {

// The library's PromptForPasswd, loaded by path (once per process); null with `error` set.
::PromptForPasswdFunction LoadRedirectPrompt(const std::u16string& devicePath, std::string* error);
// The same from a library on the host, by its path.
::PromptForPasswdFunction LoadPromptFromLibrary(const std::string& hostPath, std::string* error);

// Calls the prompt, which returns once its owner is recognised, and takes over the text it
// returns (freed on the local heap). nullopt when it returned nothing.
std::optional<platform::Secret> RunRedirectPrompt(::PromptForPasswdFunction prompt, void* window);

}  // namespace handheld
