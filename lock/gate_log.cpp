#include "lock/gate_log.h"

#include <string>

#include "lock/settings_store.h"
#include "platform/auth_log.h"
#include "platform/utf16.h"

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
    std::string text = platform::ToUtf8(schema::FailActionLabel(action));
    if (action > FailActionHardReset)
        text = "unknown action " + std::to_string(action) + ", taken as " + text;
    platform::LogGateAction(text, failCountAfter);
}

}  // namespace scrivlock
