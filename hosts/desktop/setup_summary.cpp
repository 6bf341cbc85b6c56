#include "hosts/desktop/setup_summary.h"

#include <cstdint>

#include "hosts/core/shell_policy.h"
#include "hosts/core/system_password.h"
#include "lock/param_file.h"
#include "lock/references_file.h"
#include "lock/settings_store.h"
#include "lock/template_file.h"
#include "lock/verifier_setting.h"
#include "lock/verifier_switch.h"
#include "platform/utf16.h"
#include "stylomatch.h"

namespace desktop {
namespace {

std::string LockLine() {
    const bool installed = handheld::ReadRedirect().has_value();
    switch (handheld::PowerOnPasswordState()) {
        case handheld::PasswordState::Inactive:
            return "Scrivlock: off (the lock opens with the account password only)";
        case handheld::PasswordState::Active:
            return installed ? "Scrivlock: on" : "Scrivlock: on, but not installed on the device";
        case handheld::PasswordState::Unknown:
            return "Scrivlock: unknown (the system password library cannot be loaded)";
        case handheld::PasswordState::Damaged:
        case handheld::PasswordState::Missing:
            break;
    }
    return "Scrivlock: on, with a damaged system password (the owner's signature restores it)";
}

std::string SignLine() {
    const std::u16string owner = scrivlock::GetOwnerName(scrivlock::GetDeviceIdentity());
    if (!scrivlock::TemplateFileExists(owner)) return "Secret sign: not enrolled";
    scrivlock::OwnerTemplateRecord record{};
    if (!scrivlock::ReadTemplateFile(record, scrivlock::TemplateFilePath(owner)))
        return "Secret sign: the template file cannot be read";
    const uint32_t count = record.image[scrivlock::kSignatureCountOffset];
    if (count < VF_TPL_COMPLETE_COUNT) return "Secret sign: not enrolled (enrollment unfinished)";
    return "Secret sign: enrolled";
}

std::string PasswordLine() {
    platform::Secret stored;
    switch (scrivlock::LookUpPasswordValue(stored)) {
        case scrivlock::StoredValue::Absent:
            return "Fallback password: none";
        case scrivlock::StoredValue::Unreadable:
            return "Fallback password: cannot be read (a typed password opens nothing)";
        case scrivlock::StoredValue::Present:
            break;
    }
    return scrivlock::ReadAllowPassword() ? "Fallback password: set; it opens the lock too"
                                          : "Fallback password: set; only the sign opens the lock";
}

std::string ActionLine() {
    // What the gate does, in the setup's words.
    const uint32_t action = scrivlock::StoredFailAction();
    std::string text = platform::ToUtf8(scrivlock::schema::FailActionLabel(action));
    if (action == scrivlock::FailActionHardReset)
        text += ": erases the device folder and ends the session";
    return "After three mismatches: " + text;
}

std::string VerifierLine() {
    const std::u16string owner = scrivlock::GetOwnerName(scrivlock::GetDeviceIdentity());
    switch (scrivlock::ReadVerifierChoice()) {
        case scrivlock::VerifierChoice::Designed:
            return "Verifier: the designed engine";
        case scrivlock::VerifierChoice::Trajectory: {
            scrivlock::TrajectoryReferences refs;
            if (!scrivlock::ReadReferencesFile(refs, owner))
                return std::string("Verifier: the trajectory verifier, not enrolled: ") +
                       scrivlock::kEnrollAgain + " (every sign is refused until then)";
            return "Verifier: the trajectory verifier";
        }
        case scrivlock::VerifierChoice::Unreadable:
            break;
    }
    return "Verifier: the setting cannot be read (every sign is refused until it is chosen)";
}

}  // namespace

std::vector<std::string> SetupSummaryLines() {
    std::vector<std::string> lines{LockLine(), SignLine(), PasswordLine(), ActionLine()};
    lines.push_back("Security factor: SEC " + std::to_string(scrivlock::ReadSecFactor()));
    lines.push_back(VerifierLine());
    return lines;
}

}  // namespace desktop
