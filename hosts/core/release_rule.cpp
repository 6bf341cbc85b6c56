#include "hosts/core/release_rule.h"

#include <cstdio>

namespace handheld {

PromptVerdict JudgePromptAnswer(std::optional<platform::Secret>& answer,
                                const SystemPasswordAccess& system) {
    if (!answer) return PromptVerdict::Locked;
    PromptVerdict verdict = PromptVerdict::Locked;
    if (system.check(*answer))
        verdict = PromptVerdict::Released;
    else if (system.restore(*answer))
        verdict = PromptVerdict::Restored;
    answer->Clear();
    if (verdict == PromptVerdict::Locked)
        std::fprintf(stderr,
                     "handheld: the power-on prompt's password does not match the system "
                     "password\n");
    return verdict;
}

std::u16string RestorationNote(PasswordState restored) {
    return restored == PasswordState::Active
               ? u"The system password could not be checked. It was restored from the owner's "
                 u"password, and the power-on password is on."
               : u"The system password could not be checked. It was restored, and the power-on "
                 u"password is off.";
}

}  // namespace handheld
