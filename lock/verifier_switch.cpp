#include "lock/verifier_switch.h"

#include <memory>

#include "lock/references_file.h"
#include "lock/template_file.h"

namespace scrivlock {

bool VerifierEnrolled(VerifierChoice choice, const std::u16string& ownerName) {
    if (choice == VerifierChoice::Trajectory) {
        TrajectoryReferences refs;
        return ReadReferencesFile(refs, ownerName);
    }
    if (choice != VerifierChoice::Designed) return false;
    auto record = std::make_unique<OwnerTemplateRecord>();
    return ReadTemplateFile(*record, TemplateFilePath(ownerName)) &&
           record->image[kSignatureCountOffset] >= VF_TPL_COMPLETE_COUNT;
}

SwitchResult SwitchVerifier(VerifierChoice choice, const std::u16string& ownerName) {
    if (!VerifierEnrolled(choice, ownerName)) return SwitchResult::EnrollAgain;
    return WriteVerifierChoice(choice) ? SwitchResult::Switched : SwitchResult::NotWritten;
}

}  // namespace scrivlock
