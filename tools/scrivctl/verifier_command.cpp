// scrivctl verifier: which verifier judges at the gate, its enrollment, and the trajectory
// verifier's adaptation. The references themselves are a replay kit of the owner's signature:
// only their counts and pen are shown, never their bytes.
#include <cstdio>
#include <string>
#include <vector>

#include "lock/references_file.h"
#include "lock/settings_store.h"
#include "lock/verifier_setting.h"
#include "lock/verifier_switch.h"
#include "tools/scrivctl/commands.h"

namespace scrivctl {
namespace {

constexpr char kUsageText[] = "usage: verifier [show | set designed|trajectory | adapt on|off]";

const char* enrolledText(scrivlock::VerifierChoice choice, const std::u16string& owner) {
    return scrivlock::VerifierEnrolled(choice, owner) ? "enrolled" : scrivlock::kEnrollAgain;
}

int show(const std::u16string& owner) {
    using scrivlock::VerifierChoice;
    const VerifierChoice choice = scrivlock::ReadVerifierChoice();
    std::printf("verifier:    %s\n", scrivlock::VerifierName(choice));
    std::printf("designed:    %s\n", enrolledText(VerifierChoice::Designed, owner));
    scrivlock::TrajectoryReferences refs;
    if (scrivlock::ReadReferencesFile(refs, owner))
        std::printf("trajectory:  enrolled, %zu references and %zu adapted, written with a %s\n",
                    refs.enrolled.size(), refs.adapted.size(),
                    scrivlock::CaptureSourceName(refs.source));
    else
        std::printf("trajectory:  %s\n", scrivlock::kEnrollAgain);
    std::printf("adaptation:  %s\n", scrivlock::ReadTrajectoryAdaptation() ? "on" : "off");
    if (choice == VerifierChoice::Unreadable) {
        std::fputs(
            "scrivctl: the Verifier value cannot be read: every signature at the gate is "
            "refused until it is set again\n",
            stderr);
        return kExitStore;
    }
    return kExitOk;
}

}  // namespace

int RunVerifier(const std::vector<std::string>& args) {
    const std::u16string owner = scrivlock::GetOwnerName(scrivlock::GetDeviceIdentity());
    if (args.empty() || (args.size() == 1 && args[0] == "show")) return show(owner);
    if (args.size() == 2 && args[0] == "set") {
        scrivlock::VerifierChoice choice;
        if (args[1] == "designed")
            choice = scrivlock::VerifierChoice::Designed;
        else if (args[1] == "trajectory")
            choice = scrivlock::VerifierChoice::Trajectory;
        else {
            std::fprintf(stderr, "scrivctl: %s\n", kUsageText);
            return kExitUsage;
        }
        switch (scrivlock::SwitchVerifier(choice, owner)) {
            case scrivlock::SwitchResult::Switched:
                std::printf("verifier:    %s\n", args[1].c_str());
                return kExitOk;
            case scrivlock::SwitchResult::EnrollAgain:
                std::fprintf(stderr,
                             "scrivctl: the %s verifier has no completed enrollment: %s, "
                             "then set it\n",
                             args[1].c_str(), scrivlock::kEnrollAgain);
                return kExitNotFound;
            case scrivlock::SwitchResult::NotWritten:
                break;
        }
        std::fputs("scrivctl: the setting could not be written\n", stderr);
        return kExitStore;
    }
    if (args.size() == 2 && args[0] == "adapt" && (args[1] == "on" || args[1] == "off")) {
        if (!scrivlock::WriteTrajectoryAdaptation(args[1] == "on")) {
            std::fputs("scrivctl: the setting could not be written\n", stderr);
            return kExitStore;
        }
        std::printf("adaptation:  %s\n", args[1].c_str());
        return kExitOk;
    }
    std::fprintf(stderr, "scrivctl: %s\n", kUsageText);
    return kExitUsage;
}

}  // namespace scrivctl
