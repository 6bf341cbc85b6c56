// When the power-on prompt's answer releases the device. The library's prompt returns once it
// has recognised the owner, with a text; only a text that checks against the system password
// releases the device. When the system password itself cannot be checked (damaged, or missing
// while the power-on flag says on), that text is the owner's password, the one the system
// password was set from: the system password is restored from it, and that releases the
// device too. A prompt that returns nothing, a text that neither checks nor restores, and any
// error keep the device locked (the shell's own prompt asks next). The shell's own prompt
// never restores: nothing checks what is typed into it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "hosts/core/system_password.h"
#include "platform/secret.h"

namespace handheld {

enum class PromptVerdict {
    Locked,
    Released,
    Restored,  // released, the system password restored from the text
};

// The system password as the rule uses it; by default the device's own.
struct SystemPasswordAccess {
    std::function<bool(const platform::Secret&)> check = CheckSystemPassword;
    std::function<bool(const platform::Secret&)> restore = RestoreSystemPassword;
};

// Judges the text the library's prompt returned (nullopt: none) and wipes it.
PromptVerdict JudgePromptAnswer(std::optional<platform::Secret>& answer,
                                const SystemPasswordAccess& system = {});

// What the shell says once the device opened on a restored system password, by the state the
// restoration left.
std::u16string RestorationNote(PasswordState restored);

}  // namespace handheld
