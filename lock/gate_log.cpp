#include "lock/gate_log.h"

#include <string>

#include "lock/settings_store.h"
#include "platform/auth_log.h"

namespace scrivlock {

void LogGateVerdict(bool signature, bool recognised, uint32_t failCountAfter) {
    using platform::GateOutcome;
    const GateOutcome outcome =
        signature ? (recognised ? GateOutcome::SignatureMatched : GateOutcome::SignatureMismatched)
                  : (recognised ? GateOutcome::PasswordAccepted : GateOutcome::PasswordRefused);
    platform::LogGateAttempt(outcome, failCountAfter);
}

void LogUncountedAttempt() {
    platform::LogGateAttempt(platform::GateOutcome::NotRecorded, std::nullopt);
}

void LogFailAction(uint32_t action, std::optional<uint32_t> failCountAfter) {
    // The setup's own words for the choice, so that the owner recognises it.
    std::string text;
    switch (action) {
        case FailActionDecrement:
            text = "Decrement Fail Count and power down";
            break;
        case FailActionReset:
            text = "Reset Fail Count and power down";
            break;
        case FailActionHardReset:
            text = "Hard-reset device (erases all files)";
            break;
        default:
            text = "unknown action " + std::to_string(action) +
                   ", taken as Reset Fail Count and power down";
            break;
    }
    platform::LogGateAction(text, failCountAfter);
}

}  // namespace scrivlock
